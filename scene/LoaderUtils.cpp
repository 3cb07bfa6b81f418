// The loader's start-up, its handler and the registry options.

#include "scene/LoaderUtils.h"

#include "core/QuvGlobalState.h"
#include "platform/PathUtils.h"
#include "platform/StringUtils.h"
#include "scene/PluginLibraries.h"
#include "scene/QuvaneLoaderCallback.h"

#include <osg/LightSource>
#include <osgDB/Options>
#include <osgDB/Registry>

#include <list>
#include <optional>

namespace {

std::string g_installDirectory;
osg::ref_ptr<LoaderUtils::LoadHandler> g_loadHandler;

enum CallKind
{
    LIGHT_SOURCE,
    SCENE_SETTINGS,
    EFFECT_COMPOSER
};

std::optional<std::string> findOption(const char* name)
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->find(name) : std::nullopt;
}

void addResourcePaths(osgDB::FilePathList& dataPaths, const std::string& paths)
{
    // The engine's scripts separate resource folders with ";" on every system.
    std::list<std::string> entries;
    quv::split(entries, paths, ";", -1);
    for (const std::string& entry : entries)
        if (!entry.empty())
            dataPaths.push_back(entry);
}

} // namespace

namespace LoaderUtils {

void LoadHandlerCalls::lightSourceLoaded(osg::LightSource* lightSource)
{
    _calls.push_back(Call{LIGHT_SOURCE, lightSource, SceneSettings()});
}

void LoadHandlerCalls::applySceneSettings(osg::Node* root, const SceneSettings& settings)
{
    _calls.push_back(Call{SCENE_SETTINGS, root, settings});
}

void LoadHandlerCalls::effectComposerLoaded()
{
    _calls.push_back(Call{EFFECT_COMPOSER, nullptr, SceneSettings()});
}

void LoadHandlerCalls::replay()
{
    std::vector<Call> calls;
    calls.swap(_calls);
    osg::ref_ptr<LoadHandler> handler = g_loadHandler;
    if (!handler)
        return;
    for (const Call& call : calls)
    {
        switch (call.kind)
        {
        case LIGHT_SOURCE:
            handler->lightSourceLoaded(static_cast<osg::LightSource*>(call.node.get()));
            break;
        case SCENE_SETTINGS:
            handler->applySceneSettings(call.node.get(), call.settings);
            break;
        default:
            handler->effectComposerLoaded();
            break;
        }
    }
}

osgDB::Options* initLoader(const std::string& installDirectory)
{
    g_installDirectory = installDirectory;
    osgDB::Registry* registry = osgDB::Registry::instance();

    osgDB::FilePathList& dataPaths = registry->getDataFilePathList();
    dataPaths.push_back(quv::joinPath(installDirectory, "resources"));
    dataPaths.push_front(std::string());
    setLibraryFolders(installDirectory);
    if (auto paths = findOption("quv.resource.path"))
        addResourcePaths(dataPaths, *paths);
    if (auto loaderOptions = findOption("quv.resource.loaderOption"))
        getRegistryOptions()->setOptionString(*loaderOptions);

    registry->addFileExtensionAlias("wrl", "wrl");
    registry->setReadFileCallback(new QuvaneLoaderCallback);
    registry->setFindFileCallback(new LibraryFindFileCallback);
    setObjectCacheHint(osgDB::Options::CACHE_ALL);
    registry->setBuildKdTreesHint(osgDB::Options::DO_NOT_BUILD_KDTREES);
    getRegistryOptions()->setBuildKdTreesHint(osgDB::Options::DO_NOT_BUILD_KDTREES);
    return getRegistryOptions();
}

const std::string& getInstallDirectory()
{
    return g_installDirectory;
}

void setLoadHandler(LoadHandler* handler)
{
    g_loadHandler = handler;
}

LoadHandler* getLoadHandler()
{
    return g_loadHandler.get();
}

void setObjectCacheHint(int hint)
{
    getRegistryOptions()->setObjectCacheHint(static_cast<osgDB::Options::CacheHintOptions>(hint));
}

osgDB::Options* getRegistryOptions()
{
    osgDB::Registry* registry = osgDB::Registry::instance();
    if (!registry->getOptions())
        registry->setOptions(new osgDB::Options);
    return registry->getOptions();
}

osgDB::Options* cloneRegistryOptions()
{
    return new osgDB::Options(*getRegistryOptions(), osg::CopyOp::SHALLOW_COPY);
}

std::string getFileExtension(const std::string& fileName)
{
    std::string::size_type dot = fileName.find_last_of('.');
    std::string::size_type separator = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return quv::toLower(fileName);
    return quv::toLower(fileName.substr(dot + 1));
}

} // namespace LoaderUtils
