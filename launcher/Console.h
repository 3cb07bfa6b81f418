#pragma once
// The console of a published program whose trailer asks for one (flag 0x2).
// No console is made on Linux: the program keeps the streams it was started
// with, which are a terminal when it runs from one.

namespace quv {
namespace launcher {

// Makes standard output and standard error unbuffered, so that the script's
// prints and the engine's lines appear at once and in order.
void SetupConsole();

// After the script: for a result above 0 with a terminal on standard input,
// prints "** WARNING: There were errors in your script, press any key to
// exit" and waits for one key (no echo, no line mode), so the errors stay
// readable; nothing otherwise.
void WaitAfterErrors(int result);

} // namespace launcher
} // namespace quv
