#pragma once
// The signals that ask a program to end (SIGINT, SIGTERM, SIGHUP), taken
// away from the engine and the interpreter and handed to one thread.

namespace quv {
namespace platform {

// Blocks the quit signals in the calling thread, which every thread started
// later inherits, so none of them can interrupt the engine or the
// interpreter; a detached thread then waits for them. The first calls `quit`
// (from that thread); any later one ends the process at once with exit code
// 128 + its number, for a program that did not end after the first. A first
// SIGTERM or SIGHUP (a close, a shutdown) ends the process the same way, with
// its own number and a line on standard error, when it still runs 5 s later.
// Call it first in main, before any thread starts. False, with the signals
// left as they were, when the thread cannot start.
bool routeQuitSignals(void (*quit)());

} // namespace platform
} // namespace quv
