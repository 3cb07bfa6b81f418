// The model and image readers over files.

#include "scene/LoaderUtils.h"

#include "core/QuvGlobalState.h"
#include "scene/checks/ModelChecks.h"

#include <osg/ImageStream>
#include <osg/Node>
#include <osgDB/FileUtils>
#include <osgDB/Options>
#include <osgDB/Registry>
#include <osgDB/SharedStateManager>

#include <mutex>

namespace {

using ReadResult = osgDB::ReaderWriter::ReadResult;

const char* const kUnitMeterKey = "DAE-AssetUnitMeter";

// Options of one read that nobody else sees: the caller's may be shared (a
// proxy's, a load's, the registry's), and the read writes into them.
osg::ref_ptr<osgDB::Options> privateOptions(const osgDB::Options* options, int uncachedHint)
{
    if (options)
        return new osgDB::Options(*options, osg::CopyOp::SHALLOW_COPY);
    osg::ref_ptr<osgDB::Options> own = LoaderUtils::cloneRegistryOptions();
    own->setObjectCacheHint(static_cast<osgDB::Options::CacheHintOptions>(own->getObjectCacheHint() & ~uncachedHint));
    return own;
}

} // namespace

namespace LoaderUtils {

ReadResult readModelFile(const char* file, int flags, osgDB::Options* options, LoadHandlerCalls* calls)
{
    const std::string name = file ? file : "";
    clearRefusal();
    osg::ref_ptr<osgDB::Options> own = privateOptions(options, osgDB::Options::CACHE_NODES);
    float unitScale = 1.0f;
    if (flags & 0x80)
        own->setPluginData(kUnitMeterKey, &unitScale);
    ReadResult result = osgDB::Registry::instance()->readNode(name, own.get(), true);
    own->removePluginData(kUnitMeterKey);
    if (!result.validNode())
        return result;

    LoadHandlerCalls ownCalls;
    osg::ref_ptr<osg::Node> model =
        processLoadedModel(result.getNode(), flags, options, calls ? calls : &ownCalls);
    const int mode = (flags & 3) ? (flags & 3) : getDefaultFrameMode(file);
    osg::ref_ptr<osg::Node> wrapped = applyCoordinateFrame(model.get(), mode, unitScale);
    ownCalls.replay();
    return ReadResult(wrapped.get());
}

ReadResult readImageFile(const char* file, osgDB::Options* options)
{
    const std::string name = file ? file : "";
    osg::ref_ptr<osgDB::Options> own = options;
    if (!own)
        own = privateOptions(nullptr, osgDB::Options::CACHE_IMAGES);
    ReadResult result = osgDB::Registry::instance()->readImage(name, own.get());
    if (!result.validImage())
        return result;
    prepareImage(result.getImage());
    return ReadResult(result.getImage());
}

void shareState(osg::Node* node)
{
    static std::mutex turns;
    osgDB::SharedStateManager* shared = osgDB::Registry::instance()->getSharedStateManager();
    if (!node || !shared)
        return;
    std::lock_guard<std::mutex> lock(turns);
    shared->share(node);
}

void fixDataVariance(osg::Object* object)
{
    if (object && object->getDataVariance() == osg::Object::UNSPECIFIED)
        object->setDataVariance(osg::Object::STATIC);
}

void prepareImage(osg::Image* image)
{
    fixDataVariance(image);
    if (auto* stream = dynamic_cast<osg::ImageStream*>(image))
    {
        stream->setLoopingMode(osg::ImageStream::LOOPING);
        stream->play();
    }
}

void captureResource(const std::string& file, const osgDB::Options* options)
{
    QuvGlobalState& global = QuvGlobalState::get();
    if (!global.captureOn)
        return;
    const std::string found = osgDB::findDataFile(file, options, osgDB::CASE_SENSITIVE);
    global.addCapturedResource(found.empty() ? file : found);
}

} // namespace LoaderUtils
