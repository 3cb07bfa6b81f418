#include "scene/PluginLibraries.h"

#include "platform/Module.h"
#include "platform/PathUtils.h"
#include "platform/StringUtils.h"

#include <osg/Notify>
#include <osg/Version>
#include <osgDB/DynamicLibrary>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/Registry>
#include <osgDB/Version>

namespace {

std::vector<std::string>& pluginFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

std::string pluginFolderName()
{
    return std::string("osgPlugins-") + osgGetVersion();
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The file names an engine plug-in name stands for, in search order.
std::vector<std::string> pluginFileNames(const std::string& name)
{
    if (!endsWith(quv::toLower(name), ".dll"))
        return {name};
    const std::string stem = name.substr(0, name.size() - 4);
    return {"lib" + stem + ".so", stem + ".so"};
}

bool isRegularFile(const std::string& path)
{
    return osgDB::fileType(path) == osgDB::REGULAR_FILE;
}

void logLoaded(const std::string& path)
{
    osg::notify(osg::INFO) << "** INFO: Loaded plug-in library: '" << path << "'" << std::endl;
}

} // namespace

osgDB::DynamicLibrary* loadPluginLibrary(const char* name)
{
    const std::string wanted = name ? name : "";
    // A directory part, relative or not, would take the library from wherever the caller points.
    if (!wanted.empty() && osgDB::getFilePath(wanted).empty())
    {
        for (const std::string& folder : pluginFolders())
            for (const std::string& file : pluginFileNames(wanted))
            {
                const std::string path = quv::joinPath(folder, file);
                if (!isRegularFile(path))
                    continue;
                if (osgDB::DynamicLibrary* library = osgDB::DynamicLibrary::loadLibrary(path))
                {
                    logLoaded(path);
                    return library;
                }
            }
    }
    osg::notify(osg::FATAL) << "** ERROR: Failed to load plug-in: '" << wanted << "'" << std::endl;
    return nullptr;
}

namespace LoaderUtils {

void setLibraryFolders(const std::string& installDirectory)
{
    const std::string bin = quv::joinPath(installDirectory, "bin");
    const std::string plugins = quv::joinPath(installDirectory, "plug-ins");
    pluginFolders() = {bin, plugins};
    osgDB::FilePathList folders = {bin, plugins, quv::joinPath(bin, pluginFolderName())};
    const std::string system = getSystemReaderFolder();
    if (!system.empty())
        folders.push_back(system);
    osgDB::Registry::instance()->setLibraryFilePathList(folders);
}

const std::vector<std::string>& getPluginFolders()
{
    return pluginFolders();
}

std::string getSystemReaderFolder()
{
    const std::string library = quv::platform::modulePathOf(reinterpret_cast<const void*>(&osgDBGetVersion));
    if (library.empty() || !osgDB::isAbsolutePath(library))
        return std::string();
    return quv::joinPath(osgDB::getFilePath(library), pluginFolderName());
}

std::string findAllowedLibrary(const std::string& name)
{
    if (name.empty())
        return std::string();
    if (osgDB::isAbsolutePath(name))
        return isRegularFile(name) ? name : std::string();
    const std::string directory = osgDB::getFilePath(name);
    const std::string simple = osgDB::getSimpleFileName(name);
    std::vector<std::string> candidates{name};
    if (!directory.empty())
    {
        if (directory != pluginFolderName())
            return std::string();
        candidates.push_back(simple);
    }
    for (const std::string& folder : osgDB::Registry::instance()->getLibraryFilePathList())
    {
        if (!osgDB::isAbsolutePath(folder))
            continue;
        for (const std::string& candidate : candidates)
        {
            const std::string path = quv::joinPath(folder, candidate);
            if (isRegularFile(path))
                return path;
        }
    }
    return std::string();
}

bool loadReaderForExtension(const std::string& extension)
{
    if (extension.empty())
        return false;
    osgDB::Registry* registry = osgDB::Registry::instance();
    const std::string path = findAllowedLibrary(registry->createLibraryNameForExtension(extension));
    if (path.empty())
        return false;
    switch (registry->loadLibrary(path))
    {
    case osgDB::Registry::LOADED:
        logLoaded(path);
        return true;
    case osgDB::Registry::PREVIOUSLY_LOADED:
        return true;
    default:
        return false;
    }
}

std::string LibraryFindFileCallback::findLibraryFile(const std::string& name, const osgDB::Options*,
                                                     osgDB::CaseSensitivity)
{
    const std::string found = findAllowedLibrary(name);
    if (!found.empty() || name.empty())
        return found;
    if (osgDB::isAbsolutePath(name))
        return name;
    std::string folder = "/";
    for (const std::string& candidate : osgDB::Registry::instance()->getLibraryFilePathList())
        if (osgDB::isAbsolutePath(candidate))
        {
            folder = candidate;
            break;
        }
    return quv::joinPath(folder, osgDB::getSimpleFileName(name));
}

} // namespace LoaderUtils
