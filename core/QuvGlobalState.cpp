#include "core/QuvGlobalState.h"

#include <osg/Notify>
#include <osgDB/FileUtils>

QuvGlobalState& QuvGlobalState::get()
{
    static QuvGlobalState state;
    return state;
}

QuvGlobalState::~QuvGlobalState()
{
    options = nullptr;
    clusterHandler = nullptr;
    shaderComposer = nullptr;
    overlayGroup = nullptr;
    graphicsState = nullptr;
}

void QuvGlobalState::addCapturedResource(const std::string& fileName)
{
    if (!captureOn)
        return;
    std::lock_guard<std::mutex> lock(_captureLock);
    _capturedNames.insert(fileName);
}

void QuvGlobalState::addCapturedLibrary(const std::string& libraryName)
{
    if (!captureOn)
        return;
    std::lock_guard<std::mutex> lock(_captureLock);
    std::string found = osgDB::findLibraryFile(libraryName);
    // The loader's library lookup answers a path where a missing library is not.
    if (!osgDB::fileExists(found))
        found.clear();
    _capturedNames.insert(found.empty() ? libraryName : found);
}

std::set<std::string> QuvGlobalState::getCapturedNames() const
{
    std::lock_guard<std::mutex> lock(_captureLock);
    return _capturedNames;
}

void QuvGlobalState::clearCapturedNames()
{
    std::lock_guard<std::mutex> lock(_captureLock);
    _capturedNames.clear();
}

void QuvGlobalState::initShaderComposer()
{
    if (!graphicsState || shaderComposer)
        return;
    shaderComposer = new quvfx::ShaderComposer(graphicsState.get());
    graphicsState->setShaderComposer(shaderComposer.get());
    graphicsState->setShaderCompositionEnabled(true);
    osg::notify(osg::INFO) << "** INFO: Initialized shader composer" << std::endl;
}

bool QuvGlobalState::forwardToCluster(const QuvClusterTransformRecord& record)
{
    if (!clusterHandler)
        return true;
    clusterHandler->handleInput(&record);
    return applyLocally;
}
