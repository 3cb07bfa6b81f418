#pragma once
// The terminal on standard input, for programs that wait for a key.

namespace quv {
namespace platform {

// True when standard input is a terminal.
bool standardInputIsTerminal();

// Waits for one key on the terminal of standard input, with echo and line
// mode off while it waits, and puts the terminal's settings back; false at
// once when standard input is no terminal, when it ends or fails first, and
// when endKeyWaits ends the wait.
bool waitForKeyPress();

// Ends the key wait under way and every later one at once; any thread (a
// quit signal's).
void endKeyWaits();

} // namespace platform
} // namespace quv
