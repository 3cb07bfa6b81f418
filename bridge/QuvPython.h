#pragma once
// The exported entry of the script bridge libquv_python.so. A host program
// (the launcher, the runner) calls Main once per process with the script's
// path and arguments; Main creates the engine, starts the interpreter, runs
// the script and the render loop and tears everything down again.
//
// Texts are UTF-8. Window handles are X window ids.

namespace QuvPython {

// Flag bits of Main.
enum MainFlags : unsigned
{
    FLAG_CAPTURE = 0x2,        // resources loaded are captured; the manifest is written at the end
    FLAG_PUBLISHED = 0x4,      // a published program: no bytecode, pruned sys.path, no cluster
    FLAG_NO_CLUSTER = 0x20,    // no cluster start-up
    FLAG_DEVELOPMENT = 0x40,   // the development environment's command block is opened
    FLAG_LOAD_ONLY = 0x80,     // Main returns 0 before the script runs; the host calls Cleanup
    FLAG_CLUSTER_CLIENT = 0x100,
    FLAG_PROFILE = 0x200,      // the engine profiler is on while the script runs
    FLAG_DEBUGGER = 0x400,     // the debugger link is connected first
    FLAG_COMPOSITION_OFF = 0x1000,
};

// The whole run: argv[0] is the script, the rest its arguments (sys.argv).
// Returns the script's exit code; 1 for the bridge's own errors ("** ERROR:
// DLL mismatch" when version is not exactly "5.4", a missing script, an
// interpreter that cannot start). Runs once per process.
int Main(int argc, char** argv, unsigned flags, const char* version);
// The shutdown: cluster, interpreter, event callback, engine. Main calls it
// itself except after returning early with FLAG_LOAD_ONLY. Safe to call twice.
// A director that would not end may still be inside the engine: the engine
// and the interpreter are then left as they are (see LeftRunning).
void Cleanup();
// True once Cleanup has left the engine to a director that would not end:
// the host must then end the process without static destructors, which would
// destroy what that thread still uses (quv::platform::flushAndExit).
bool LeftRunning();
// Asks the render loop to end at its next check; any thread, any time.
void QuitLoop();
// What a quit signal asks: QuitLoop, and a KeyboardInterrupt raised in the
// script's main thread when it next runs script code, so that a script stuck
// in a loop ends too, or at once in the blocking call (a sleep, a read, a
// select) the main thread waits in; one left when the render loop ends is
// dropped, so that the exit handlers run. Any thread, any time.
void Interrupt();
// A window showing loading progress, closed when the graphics start.
void SetLoadingWindow(unsigned long window);
// A window the graphics are to be placed into.
void SetParentWindow(unsigned long window);
// The publish path of a published program (a copy is kept).
void SetPublishPath(const char* path);

} // namespace QuvPython
