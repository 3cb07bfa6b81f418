#include "bridge/DebuggerLink.h"

namespace QuvPython {
// Stand-in: the debugger link is not built yet, so no debugger connects.
bool ConnectDebugger() { return false; }
void StartDebugger(bool) {}
void StopDebugger() {}
} // namespace QuvPython
