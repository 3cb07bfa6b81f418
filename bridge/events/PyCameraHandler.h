#pragma once
// PyCameraHandler: a view handler whose navigation is a script object.

namespace QuvPython {
// Uninstalls the script camera handler (Quv::Event_SetViewHandler(null)) and
// releases it; nothing when none is installed.
void ReleaseCameraHandler();
} // namespace QuvPython
