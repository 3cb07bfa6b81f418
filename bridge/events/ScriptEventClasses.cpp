#include "bridge/events/ScriptEventClasses.h"

namespace QuvPython {
// Stand-in: script event classes are not built yet.
void InitEventClasses() {}
// Stand-in: script event classes are not built yet.
void ClearEventClasses() {}
} // namespace QuvPython
