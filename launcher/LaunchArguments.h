#pragma once
// The launcher's command line: the program, the loading window as a
// decimal X window id, the publish path, then the script's own arguments.

#include <string>
#include <vector>

namespace quv {
namespace launcher {

// The script path made absolute: a relative one gets the working directory
// in front; either is cleaned lexically ("a/./b/../c" is "a/c"), symlinks
// left alone. The path as given when the working directory is unknown.
std::string absoluteScriptPath(const std::string& path);

// The script's sys.argv: the absolute script path, then the launcher's
// arguments from the fourth on. The loading window and the publish path are
// the launcher's own and not passed on; with fewer than three entries the
// list holds the script path alone.
std::vector<std::string> scriptArguments(const std::string& absolutePath, int argc, char** argv);

// The window id of a decimal text ("12582919"); 0 when the text is not
// digits only or does not fit.
unsigned long decimalWindowId(const char* text);

} // namespace launcher
} // namespace quv
