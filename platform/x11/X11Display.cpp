#include "platform/x11/X11Display.h"

#include "platform/Thread.h"
#include "platform/x11/ErrorPrinter.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <mutex>

namespace quv {
namespace x11 {

namespace {

// Xlib must be told about threads before any other call of the process; the
// window thread and the main thread both talk to the server.
const bool threadsInitialised = XInitThreads() != 0;

std::mutex& errorMutex()
{
    static std::mutex mutex;
    return mutex;
}

ErrorRecord& errorRecord()
{
    static ErrorRecord record;
    return record;
}

int recordError(::Display*, XErrorEvent* event)
{
    std::lock_guard<std::mutex> lock(errorMutex());
    ErrorRecord& record = errorRecord();
    ++record.count;
    record.errorCode = event->error_code;
    record.requestCode = event->request_code;
    record.minorCode = event->minor_code;
    record.serial = event->serial;
    return 0;
}

// Every connection of the process that the server drops: Xlib's default
// would print its own text and end the process.
int reportLostConnection(::Display*)
{
    printError("Lost the connection to the X server", std::string());
    return 0;
}

// The process goes on; Xlib answers later calls on the dead connection at
// once, without talking to the server.
void keepRunning(::Display*, void*) {}

::Display* openShared()
{
    (void)threadsInitialised;
    XSetErrorHandler(recordError);
    XSetIOErrorHandler(reportLostConnection);
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    // A server that drops the connection between two requests would end the
    // process by SIGPIPE on a write of this thread.
    platform::blockBrokenPipeSignal();
    ::Display* shared = XOpenDisplay(nullptr);
    if (shared)
        XSetIOErrorExitHandler(shared, keepRunning, nullptr);
    return shared;
}

} // namespace

Display* display()
{
    static ::Display* const shared = openShared();
    return shared;
}

int defaultScreen(Display* display)
{
    return display ? DefaultScreen(display) : 0;
}

ErrorRecord lastError()
{
    std::lock_guard<std::mutex> lock(errorMutex());
    return errorRecord();
}

ErrorTrap::ErrorTrap(Display* display) : _display(display), _startCount(0)
{
    reset();
}

bool ErrorTrap::caught()
{
    if (!_display)
        return false;
    XSync(_display, False);
    return lastError().count != _startCount;
}

void ErrorTrap::reset()
{
    if (_display)
        XSync(_display, False);
    _startCount = lastError().count;
}

} // namespace x11
} // namespace quv
