#pragma once
// Interrupting the script from another thread, as a quit signal asks: a
// KeyboardInterrupt raised in the script's main thread through the
// interpreter's own SIGINT handling.

namespace QuvPython {

// Just after the interpreter started (main thread, with the interpreter
// lock): interrupts reach it, and wake this thread, from now on.
void StartInterrupts();
// Just before the interpreter is finalised or left to directors that would
// not end (main thread, with the lock): interrupts reach it no more. Before
// a finalisation, waits (with the lock let go) until no thread of this file
// uses the interpreter.
void StopInterrupts(bool finalising);
// Raises KeyboardInterrupt in the main thread when it next runs script code,
// and cuts short the blocking call (a sleep, a read, a select, a lock's
// wait) it may wait in, so that the call raises it at once; nothing while no
// interpreter runs. Any thread, without the interpreter lock.
void InterruptScript();
// Drops an interrupt that has not reached script code yet (main thread, with
// the lock).
void DropInterrupt();

} // namespace QuvPython
