#include "extensions/openvr/GlxSwapInterval.h"

#include <GL/glx.h>

#include <atomic>

namespace parvexglx {

namespace {

using SwapIntervalEXT = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMESA = int (*)(unsigned);

// The functions found; GLX hands out one address per name for the process.
std::atomic<SwapIntervalEXT> swapIntervalEXT{nullptr};
std::atomic<SwapIntervalMESA> swapIntervalMESA{nullptr};

int setThroughEXT(int interval)
{
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable)
        return 0;
    // An X error of this request is recorded by the engine's error handler,
    // which does not end the process.
    swapIntervalEXT.load()(display, drawable, interval);
    return 1;
}

int setThroughMESA(int interval)
{
    return interval >= 0 && swapIntervalMESA.load()(static_cast<unsigned>(interval)) == 0 ? 1 : 0;
}

void (*lookUp(const char* name))()
{
    return glXGetProcAddress(reinterpret_cast<const GLubyte*>(name));
}

} // namespace

SwapInterval findSwapInterval()
{
    if (auto found = reinterpret_cast<SwapIntervalEXT>(lookUp("glXSwapIntervalEXT")))
    {
        swapIntervalEXT = found;
        return &setThroughEXT;
    }
    if (auto found = reinterpret_cast<SwapIntervalMESA>(lookUp("glXSwapIntervalMESA")))
    {
        swapIntervalMESA = found;
        return &setThroughMESA;
    }
    return nullptr;
}

} // namespace parvexglx
