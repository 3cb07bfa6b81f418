#pragma once
// LoaderUtils: the model and image readers shared by every read of the engine.
// Stand-in: the loader only keeps what start-up hands it.

#include <string>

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

} // namespace LoaderUtils
