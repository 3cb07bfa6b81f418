#include "platform/x11/X11Display.h"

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

::Display* openShared()
{
    (void)threadsInitialised;
    XSetErrorHandler(recordError);
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return nullptr;
    return XOpenDisplay(nullptr);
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
