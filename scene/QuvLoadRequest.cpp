#include "scene/QuvLoadRequest.h"

#include "core/EventKinds.h"
#include "core/QuvGlobalState.h"
#include "effects/builtin/GeneratedEffects.h"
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

// --- QuvLoadNodeRequest ---

QuvLoadNodeRequest::QuvLoadNodeRequest(QuvNode* node, const char* file, const char* buffer, unsigned int size,
                                       int flags)
    : QuvLoadRequest(node, node, file, buffer, size), _flags(flags),
      _hint(optionSnapshot("quv.model.hint", 0)), _optimize(optionSnapshot("quv.model.optimize", 0)),
      _share(optionSnapshot("quv.texture.share", 1))
{
    node->SetAsyncStatus(1);
}

QuvLoadNodeRequest::~QuvLoadNodeRequest() = default;

QuvNode* QuvLoadNodeRequest::node() const
{
    return static_cast<QuvNode*>(getObject());
}

void QuvLoadNodeRequest::setStatus(int status)
{
    node()->SetAsyncStatus(status);
}

int QuvLoadNodeRequest::getStatus() const
{
    return node()->GetAsyncStatus();
}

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
    {
        model->getBound();
        if (_share)
            LoaderUtils::shareState(model.get());
        if (_optimize)
        {
            osgUtil::Optimizer optimizer;
            optimizer.optimize(model.get(), static_cast<unsigned int>(_optimize));
        }
        if (_hint)
            applyHint(model.get(), "", 4, _hint);
        // Stand-in: the effect cache is not built yet, so none is passed.
        if (_flags & 0x1e00)
            applyGeneratedEffects(model.get(), nullptr, nullptr, _flags, "", 4);
        quvosg::collectGLObjects(_compileSet, model.get());
    }
    _model = model;
    setDone();
}

bool QuvLoadNodeRequest::finish(quvosg::IncrementalGLCompiler& compiler)
{
    if ((!_compileSet.textures.empty() || !_compileSet.drawables.empty()) && !compiler.compile(_compileSet))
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
