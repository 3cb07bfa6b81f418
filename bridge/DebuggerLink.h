#pragma once
// The debugger link: the development environment's pipe pair of this
// process, and the script-side debugger (the module quvbdb) that talks over
// it through the module _quvbdb, which exists only while a link does.

namespace QuvPython {
// Connects the link unless it is up; false (error printed) when no debugger
// answers. Whether a link exists afterwards.
bool ConnectDebugger();
// Whether a link exists and its pipe is connected.
bool IsDebuggerConnected();
// Makes the module _quvbdb and starts quvbdb's Debugger over a link; nothing
// without one. Needs the interpreter lock; script errors are printed.
void StartDebugger(bool atStart);
// Stops the script-side debugger and drops the link; nothing without one.
// Needs the interpreter lock when a debugger was started.
void StopDebugger();
} // namespace QuvPython
