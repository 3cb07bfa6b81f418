#include "scene/QuvLoadRequest.h"

#include "anim/QuvAvatar.h"
#include "core/EventKinds.h"
#include "core/QuvGlobalState.h"
#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/EffectCache.h"
#include "effects/textures/QuvTexture.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/Hints.h"
#include "scene/NodeQueries.h"
#include "scene/QuvChild.h"

#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgUtil/Optimizer>

namespace {

int optionSnapshot(const char* name, int defaultValue)
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt(name, defaultValue) : defaultValue;
}

// The worker's steps after a read, in the order the synchronous loads run
// them: bound, shared state, optimizer, hint, generated effects, then the GL
// objects to compile.
void prepareModel(osg::Node* model, int share, int optimize, int hint, int flags, quvosg::GLCompileSet& compileSet)
{
    model->getBound();
    if (share)
        LoaderUtils::shareState(model);
    if (optimize)
    {
        osgUtil::Optimizer optimizer;
        optimizer.optimize(model, static_cast<unsigned int>(optimize));
    }
    if (hint)
        applyHint(model, "", 4, hint);
    if (flags & 0x1e00)
        applyGeneratedEffects(model, nullptr, &quvfx::EffectCache::instance(), flags, "", 4);
    quvosg::collectGLObjects(compileSet, model);
}

// Whether the result's GL objects are compiled, as far as this frame's slice went.
bool compiled(quvosg::IncrementalGLCompiler& compiler, quvosg::GLCompileSet& compileSet)
{
    return (compileSet.textures.empty() && compileSet.drawables.empty()) || compiler.compile(compileSet);
}

} // namespace

// --- QuvLoadRequest ---

QuvLoadRequest::QuvLoadRequest(quv::Object* object, QuvEventTarget* target, const char* file, const char* buffer,
                               unsigned int size)
    : _object(object), _target(target), _fileName(file ? file : "")
{
    if (buffer && size != 0)
        _buffer.assign(buffer, buffer + size);
}

QuvLoadRequest::~QuvLoadRequest() = default;

void QuvLoadRequest::notifyFinished()
{
    _target->sendEvent(AsyncEvent(_object->GetID(), _object->GetObjectType(), getStatus()),
                       QuvEventTarget::SEND_TO_HUB);
}

void QuvLoadRequest::notifyCancelled()
{
    setStatus(0);
    notifyFinished();
}

// --- QuvLoadIntoNodeRequest ---

QuvLoadIntoNodeRequest::QuvLoadIntoNodeRequest(QuvNode* node, const char* file, const char* buffer,
                                               unsigned int size)
    : QuvLoadRequest(node, node, file, buffer, size)
{
    node->SetAsyncStatus(1);
}

QuvLoadIntoNodeRequest::~QuvLoadIntoNodeRequest() = default;

QuvNode* QuvLoadIntoNodeRequest::node() const
{
    return static_cast<QuvNode*>(getObject());
}

void QuvLoadIntoNodeRequest::setStatus(int status)
{
    node()->SetAsyncStatus(status);
}

int QuvLoadIntoNodeRequest::getStatus() const
{
    return node()->GetAsyncStatus();
}

// --- QuvLoadNodeRequest ---

QuvLoadNodeRequest::QuvLoadNodeRequest(QuvNode* node, const char* file, const char* buffer, unsigned int size,
                                       int flags)
    : QuvLoadIntoNodeRequest(node, file, buffer, size), _flags(flags),
      _hint(optionSnapshot("quv.model.hint", 0)), _optimize(optionSnapshot("quv.model.optimize", 0)),
      _share(optionSnapshot("quv.texture.share", 1))
{
}

QuvLoadNodeRequest::~QuvLoadNodeRequest() = default;

void QuvLoadNodeRequest::run()
{
    const std::vector<char>& bytes = buffer();
    osgDB::ReaderWriter::ReadResult result =
        bytes.empty() ? LoaderUtils::readModelFile(fileName().c_str(), _flags, nullptr, &_calls)
                      : LoaderUtils::readModelFromBuffer(fileName().c_str(), bytes.data(),
                                                         static_cast<unsigned int>(bytes.size()), _flags, nullptr,
                                                         &_calls);
    osg::ref_ptr<osg::Node> model = result.getNode();
    if (model && !isCancelled())
        prepareModel(model.get(), _share, _optimize, _hint, _flags, _compileSet);
    _model = model;
    setDone();
}

bool QuvLoadNodeRequest::finish(quvosg::IncrementalGLCompiler& compiler)
{
    if (!compiled(compiler, _compileSet))
        return false;
    auto* child = dynamic_cast<QuvChild*>(node());
    if (!_model || !child)
    {
        setStatus(3);
        return true;
    }
    _calls.replay();
    quvosg::removeFromParents(child->getModel());
    child->setModel(_model.get());
    addChildWithoutCycle(_model.get(), child->getTransform());
    setStatus(2);
    return true;
}

// --- QuvLoadAvatarRequest ---

QuvLoadAvatarRequest::QuvLoadAvatarRequest(QuvAvatar* avatar, const char* file, int flags)
    : QuvLoadIntoNodeRequest(avatar, file, nullptr, 0), _resolvedPath(avatar->getFilePath()), _flags(flags),
      _hint(optionSnapshot("quv.model.hint", 0)), _share(optionSnapshot("quv.texture.share", 1))
{
}

QuvLoadAvatarRequest::~QuvLoadAvatarRequest() = default;

QuvAvatar* QuvLoadAvatarRequest::avatar() const
{
    return static_cast<QuvAvatar*>(node());
}

void QuvLoadAvatarRequest::run()
{
    _coreModel = QuvAvatar::loadCoreModel(_resolvedPath, _flags);
    if (_coreModel && !isCancelled())
    {
        _model = new osgCal3D::Model(_coreModel.get());
        prepareModel(_model.get(), _share, 0, _hint, _flags, _compileSet);
    }
    setDone();
}

bool QuvLoadAvatarRequest::finish(quvosg::IncrementalGLCompiler& compiler)
{
    if (!compiled(compiler, _compileSet))
        return false;
    if (!_model)
    {
        setStatus(3);
        return true;
    }
    QuvAvatar* target = avatar();
    quvosg::removeFromParents(target->getModel());
    target->setModel(_coreModel.get(), _model.get());
    addChildWithoutCycle(_model.get(), target->getTransform());
    setStatus(2);
    return true;
}

// --- QuvLoadTextureRequest ---

QuvLoadTextureRequest::QuvLoadTextureRequest(QuvTexture* texture, const char* file, const char* buffer,
                                             unsigned int size, int imageIndex)
    : QuvLoadRequest(texture, texture, file, buffer, size), _imageIndex(imageIndex)
{
    texture->SetAsyncStatus(1);
}

QuvLoadTextureRequest::~QuvLoadTextureRequest() = default;

QuvTexture* QuvLoadTextureRequest::texture() const
{
    return static_cast<QuvTexture*>(getObject());
}

void QuvLoadTextureRequest::setStatus(int status)
{
    texture()->SetAsyncStatus(status);
}

int QuvLoadTextureRequest::getStatus() const
{
    return texture()->GetAsyncStatus();
}

void QuvLoadTextureRequest::run()
{
    const std::vector<char>& bytes = buffer();
    if (bytes.empty())
        _image = osgDB::readRefImageFile(fileName(), osgDB::Registry::instance()->getOptions());
    else
        _image = LoaderUtils::readImageFromBuffer(fileName().c_str(), bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), nullptr)
                     .getImage();
    setDone();
}

bool QuvLoadTextureRequest::finish(quvosg::IncrementalGLCompiler&)
{
    if (!_image)
    {
        setStatus(3);
        return true;
    }
    texture()->SetImage(_image.get(), _imageIndex);
    setStatus(2);
    return true;
}
