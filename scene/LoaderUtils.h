#pragma once
// LoaderUtils: the model and image readers shared by every read of the engine.
// Stand-in: the loader only keeps what start-up hands it.

#include <string>

namespace osgDB {
class Options;
}
class QuvLoadHandler;

namespace LoaderUtils {

// Prepares the loader for an installation folder.
void initLoader(const std::string& installDirectory);
// Installs the load handler (a reference is kept; null removes it).
void setLoadHandler(QuvLoadHandler* handler);
// The installation folder handed to initLoader.
const std::string& getInstallDirectory();
// The installed load handler, or null.
QuvLoadHandler* getLoadHandler();

// The registry's global reader options, created and installed when the registry has none.
osgDB::Options* getRegistryOptions();
// The lower-case extension of a file name; a name without a dot is its own extension.
std::string getFileExtension(const std::string& fileName);

} // namespace LoaderUtils
