#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "effects/core/EffectCache.h"
#include "platform/StringUtils.h"
#include "scene/LoaderUtils.h"

#include <osg/Version>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/Registry>

#include <algorithm>
#include <fstream>
#include <set>

namespace {

std::string text(const char* value) { return value ? value : ""; }

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

// The installed reader plug-ins. The library path list may name the plug-in
// folder itself (as Debian's build does) or a folder holding it.
std::set<std::string> installedPlugins()
{
    const std::string pluginFolder = std::string("osgPlugins-") + osgGetVersion();
    std::set<std::string> plugins;
    for (const std::string& path : osgDB::Registry::instance()->getLibraryFilePathList())
    {
        for (const std::string& folder : {path, osgDB::concatPaths(path, pluginFolder)})
        {
            if (osgDB::getSimpleFileName(folder) != pluginFolder)
                continue;
            for (const std::string& file : osgDB::getDirectoryContents(folder))
                if (osgDB::getLowerCaseFileExtension(file) == "so")
                    plugins.insert(osgDB::concatPaths(folder, file));
        }
    }
    return plugins;
}

// Records every installed plug-in whose file name contains the marker,
// without loading it: a capture only lists what a published program needs.
void captureInstalledPlugins(const char* marker)
{
    for (const std::string& plugin : installedPlugins())
        if (osgDB::getSimpleFileName(plugin).find(marker) != std::string::npos)
            QuvGlobalState::get().addCapturedLibrary(plugin);
}

} // namespace

std::string Quv::Resource_GetQuvanePath() { return engineState().installDirectory; }

void Quv::Resource_SetPathList(const char* paths)
{
    // Scripts written for the engine's first system separate paths with ";".
    std::list<std::string> entries;
    std::string all = text(paths);
    std::replace(all.begin(), all.end(), ';', ':');
    quv::split(entries, all, ":", -1);
    entries.remove(std::string());
    Resource_SetPathList(entries);
}

void Quv::Resource_SetPathList(const std::list<std::string>& paths)
{
    osgDB::Registry::instance()->setDataFilePathList(osgDB::FilePathList(paths.begin(), paths.end()));
}

void Quv::Resource_GetPathList(std::list<std::string>& paths)
{
    for (const std::string& path : osgDB::Registry::instance()->getDataFilePathList())
        paths.push_back(path);
}

void Quv::Resource_AddPath(const char* path)
{
    osgDB::Registry::instance()->getDataFilePathList().push_back(text(path));
}

void Quv::Resource_RemovePath(const char* path)
{
    osgDB::FilePathList& list = osgDB::Registry::instance()->getDataFilePathList();
    list.erase(std::remove(list.begin(), list.end(), text(path)), list.end());
}

std::string Quv::Resource_GetPath(const char* fileName)
{
    std::string found = osgDB::findDataFile(text(fileName));
    if (found.empty())
        found = osgDB::findLibraryFile(text(fileName));
    // The loader's library lookup answers a path where a missing library is not.
    return osgDB::fileExists(found) ? found : std::string();
}

void Quv::Resource_SetOptionString(const char* options)
{
    LoaderUtils::getRegistryOptions()->setOptionString(text(options));
}

std::string Quv::Resource_GetOptionString() { return LoaderUtils::getRegistryOptions()->getOptionString(); }

void Quv::App_SetExecutionPath(const char* path) { engineState().executionPath = text(path); }

std::string Quv::App_GetExecutionPath() { return engineState().executionPath; }

void Quv::Resource_SetCapture(bool on)
{
    QuvGlobalState& global = QuvGlobalState::get();
    if (global.captureOn == on)
        return;
    global.captureOn = on;
    if (!on)
        return;
    for (const std::string& config : {engineState().installDirectory + "bin/quvcore.cfg", std::string("quvcore.cfg")})
        if (fileExists(config))
            global.addCapturedResource(config);
}

bool Quv::Resource_GetCapture() { return QuvGlobalState::get().captureOn; }

void Quv::Resource_AddCaptureFile(const char* fileName)
{
    if (!Resource_GetCapture() || !fileName)
        return;
    // A library match is recorded, never loaded: loading whatever a script
    // names would run its code.
    std::string path = Resource_GetPath(fileName);
    QuvGlobalState::get().addCapturedResource(path.empty() ? fileName : path);
    Resource_AddCaptureFileLoader(fileName);
}

void Quv::Resource_AddCaptureFileLoader(const char* fileName)
{
    if (!Resource_GetCapture() || !fileName)
        return;
    std::string extension = LoaderUtils::getFileExtension(fileName);
    if (extension.empty())
        return;
    std::string plugin = osgDB::Registry::instance()->createLibraryNameForExtension(extension);
    std::string pluginPath = osgDB::findLibraryFile(plugin);
    if (osgDB::fileExists(pluginPath))
        QuvGlobalState::get().addCapturedLibrary(pluginPath);
    if (extension == "osg")
        captureInstalledPlugins("osgdb_deprecated_");
    else if (extension == "osgb" || extension == "osgt")
        captureInstalledPlugins("osgdb_serializers_");
}

// The captured names, then the template files the effect cache has read.
void Quv::Resource_GetCaptured(std::list<std::string>& names)
{
    for (const std::string& name : QuvGlobalState::get().getCapturedNames())
        names.push_back(name);
    for (const std::string& path : quvfx::EffectCache::instance().getTemplatePaths())
        names.push_back(path);
}
