#include "bridge/Directors.h"

namespace QuvPython {
// Stand-in: director threads are not built yet, so none runs.
void KillDirectors(float) {}
} // namespace QuvPython
