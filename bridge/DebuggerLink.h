#pragma once
// The debugger link: a pipe pair to the development environment's debugger.

namespace QuvPython {
// Connects the link; false when no debugger answers.
bool ConnectDebugger();
// Starts the script-side debugger over a connected link; nothing without one.
void StartDebugger(bool atStart);
// Stops the debugger and drops the link.
void StopDebugger();
} // namespace QuvPython
