#pragma once
// The main thread's shared connection to the X server, and the record of X
// errors that replaces Xlib's default handler (which would end the process).
// A connection the server drops does not end the process either: the loss is
// reported through the error printer ("** ERROR: Lost the connection to the X
// server"), calls on the dead connection return at once, and the threads
// that own a connection block SIGPIPE, so a write that finds it gone fails
// instead of raising the signal.
// The type below is Xlib's own `Display`, named without including Xlib.

struct _XDisplay;

namespace quv {
namespace x11 {

using Display = ::_XDisplay;

// The shared connection, opened on the first call from $DISPLAY; null when
// DISPLAY is unset or the server cannot be reached (that first answer stays).
Display* display();

// The default screen number of a connection; 0 for a null connection.
int defaultScreen(Display* display);

// The last X error any connection of this process received.
struct ErrorRecord
{
    unsigned long count = 0;      // errors received since the process started
    int errorCode = 0;            // X error code of the last one (0 before any)
    int requestCode = 0;          // major opcode of the failed request
    int minorCode = 0;            // minor opcode of the failed request
    unsigned long serial = 0;     // serial number of the failed request
};

// A copy of the record; count 0 and zero codes before any error.
ErrorRecord lastError();

// Notes whether X errors arrive while it lives. Errors are asynchronous, so
// `caught` first waits for the server to answer every request sent so far.
class ErrorTrap
{
public:
    // Starts watching after the errors of earlier requests have arrived; a
    // null connection watches nothing.
    explicit ErrorTrap(Display* display);
    // True when an error arrived since construction (or the last `reset`).
    bool caught();
    // Starts counting afresh from now.
    void reset();

private:
    Display* _display;
    unsigned long _startCount;
};

} // namespace x11
} // namespace quv
