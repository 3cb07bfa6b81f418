#include "bridge/PythonApi.h"

#include "bridge/events/ScriptEventClasses.h"

#include "bridge/events/PyEventClass.h"

namespace QuvPython {

void InitEventClasses() { ResetEventClassTable(); }

void ClearEventClasses() { ClearEventClassTable(); }

} // namespace QuvPython
