#pragma once
// Where native code may come from. Engine plug-ins load only from the
// installation's "bin" and "plug-ins" folders; reader plug-ins only from
// those, <install>bin/osgPlugins-<version> and OpenSceneGraph's own plug-in
// folder. The working directory, data folders and the dynamic loader's own
// search never supply a library: OpenSceneGraph opens a relative name against
// the working directory, so it is only ever handed full paths, and a reader
// is loaded from the allowed folders before a read needs it.
//
// Any thread (the registry guards its library list).

#include <osgDB/Callbacks>

#include <string>
#include <vector>

namespace osgDB {
class DynamicLibrary;
}

// A new library that the caller owns, or null with "** ERROR: Failed to load
// plug-in: '<name>'". "x.dll" is looked up as "libx.so", then "x.so"; names
// with a directory part are refused. Each library loaded is logged with its
// full path at the info level.
osgDB::DynamicLibrary* loadPluginLibrary(const char* name);

namespace LoaderUtils {

// Sets the folders for an installation (ending in '/'): the engine plug-in
// folders, and the registry's library path list, which it replaces.
void setLibraryFolders(const std::string& installDirectory);
// The folders engine plug-ins load from, in search order.
const std::vector<std::string>& getPluginFolders();
// OpenSceneGraph's own reader plug-in folder (beside its libraries).
std::string getSystemReaderFolder();
// The full path of a library in the registry's library folders, searched in
// order: a bare name in each, or a name under "osgPlugins-<version>/" as given
// and then by its simple name; empty for other names with a directory part
// and when nothing is found. An absolute name is returned when it exists.
std::string findAllowedLibrary(const std::string& name);
// Makes sure the reader plug-in of the extension is loaded, from the allowed
// folders only; false when there is none there.
bool loadReaderForExtension(const std::string& extension);

// The registry's library lookups restricted to findAllowedLibrary: an existing
// relative file in the working directory is never an answer.
class LibraryFindFileCallback : public osgDB::FindFileCallback
{
public:
    // The allowed library's full path; for a library that is not there, a
    // full path where it is not either (the name as given when absolute, else
    // its simple name in the first library folder). Never empty: on an empty
    // answer OpenSceneGraph opens the bare name relative to the working
    // directory, which it does for the node kits and serializers a model names.
    std::string findLibraryFile(const std::string& name, const osgDB::Options* options,
                                osgDB::CaseSensitivity caseSensitivity) override;

protected:
    ~LibraryFindFileCallback() override = default;
};

} // namespace LoaderUtils
