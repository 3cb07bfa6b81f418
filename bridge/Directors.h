#pragma once
// Director threads: script functions running on threads of their own.

namespace QuvPython {
// Asks the running directors to end, waits up to the timeout in seconds,
// then forces them; warns when some remain.
void KillDirectors(float timeoutSeconds);
} // namespace QuvPython
