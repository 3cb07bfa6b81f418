#include "bridge/events/PyCameraHandler.h"

namespace QuvPython {
// Stand-in: script camera handlers are not built yet, so none is ever installed.
void ReleaseCameraHandler() {}
} // namespace QuvPython
