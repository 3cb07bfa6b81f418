#include "bridge/StageFile.h"

namespace QuvPython {
// Stand-in: stage files are not built yet.
void LoadStageFile(const std::string&) {}
} // namespace QuvPython
