#pragma once
// Stage files: the script's ".quv" file, read when the graphics start.

#include <string>

namespace QuvPython {
// Loads the stage file of that name; nothing when it does not exist.
void LoadStageFile(const std::string& fileName);
} // namespace QuvPython
