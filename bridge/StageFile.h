#pragma once
// Stage files: the script's ".quv" file, read when the graphics start. Its
// entries become the steps of StageSteps.h, run one by one in the script's
// __main__: a step that fails is printed and the next one runs.

#include <string>

namespace QuvPython {
// Loads the stage file of that name and runs its steps; nothing when it does
// not exist or is not well-formed. Takes the interpreter lock.
void LoadStageFile(const std::string& fileName);
} // namespace QuvPython
