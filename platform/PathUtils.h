#pragma once
// Path helpers for narrow (UTF-8) paths. Both '/' and '\\' count as separators
// when a path is taken apart, so paths written for either convention work;
// '/' is the separator these functions write.

#include <string>

namespace quv {

// The text before the last separator, without it; empty when the path has none.
std::string getDirectory(const std::string& path);

// first, one '/', then second, with the separators at the end of first and at
// the start of second dropped. Returns first when second is empty and second
// when first is empty. A first made only of separators gives "/" + second; a
// second made only of separators gives first + "/".
std::string joinPath(const std::string& first, const std::string& second);

// Full path of the loaded file holding the address: the shared object, or the
// program's executable when the address is null or lies in the executable.
// Empty when no loaded file holds the address or the path cannot be read.
std::string getModuleFileName(const void* addressInModule);

// The installation folder, ending in '/', followed by the suffix. The folder is
// $QUV_HOME when that is set and not empty, else the folder above the one that
// holds the quvcore library (the installation keeps its libraries in bin/).
// Just the suffix when the library's location cannot be found.
std::string getInstallDirectory(const std::string& suffix = "");

} // namespace quv
