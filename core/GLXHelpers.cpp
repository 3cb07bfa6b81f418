#include "core/GLXHelpers.h"

#include <osg/GL>

#include <cstring>

namespace quv {

namespace {

const int kMakeCurrentAttempts = 4;
const int kMakeCurrentDelayMs = 10;
const GLenum kGPUMemoryTotalNVX = 0x9048;
const GLenum kGPUMemoryAvailableNVX = 0x9049;

bool releaseCurrent(glx::Display* display)
{
    const glx::Functions& glx = glx::functions();
    if (!display)
        display = glx.getCurrentDisplay();
    if (!display)
        return true;
    x11::ErrorTrap trap(display);
    bool released = glx.makeCurrent(display, 0, nullptr);
    return !trap.caught() && released;
}

bool tryMakeCurrent(glx::Display* display, glx::Drawable drawable, glx::Context context)
{
    x11::ErrorTrap trap(display);
    bool made = glx::functions().makeCurrent(display, drawable, context);
    return !trap.caught() && made;
}

// Extensions of the current display's GLX, empty when no display is current.
const char* currentGLXExtensions()
{
    const glx::Functions& glx = glx::functions();
    glx::Display* display = glx.getCurrentDisplay();
    return display ? glx.queryExtensionsString(display, x11::defaultScreen(display)) : nullptr;
}

// Both GPU memory values the first call decided; the render thread alone reads them.
bool gpuMemoryTested = false;
bool gpuMemoryPresent = false;
bool gpuTotalQueried = false;
int gpuTotalMB = 0;

} // namespace

bool makeCurrentWithRetry(glx::Display* display, glx::Drawable drawable, glx::Context context)
{
    if (!context)
        return releaseCurrent(display);
    if (glx::functions().getCurrentContext() == context)
        return true;
    for (int attempt = 1; attempt <= kMakeCurrentAttempts; ++attempt)
    {
        if (tryMakeCurrent(display, drawable, context))
            return true;
        if (attempt < kMakeCurrentAttempts)
            glx::functions().sleepMilliseconds(kMakeCurrentDelayMs);
    }
    return false;
}

bool hasExtensionName(const char* list, const char* name)
{
    if (!list || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* found = std::strstr(list, name); found; found = std::strstr(found + 1, name))
    {
        bool startsWord = found == list || found[-1] == ' ';
        bool endsWord = found[length] == ' ' || found[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

std::string getGLExtensionString()
{
    const GLubyte* gl = glGetString(GL_EXTENSIONS);
    std::string result = gl ? reinterpret_cast<const char*>(gl) : "";
    if (const char* glx = currentGLXExtensions())
        result.append(" ").append(glx);
    return result;
}

int setSwapInterval(int interval)
{
    const glx::Functions& glx = glx::functions();
    const char* extensions = currentGLXExtensions();
    glx::Display* display = glx.getCurrentDisplay();
    if (hasExtensionName(extensions, "GLX_EXT_swap_control"))
    {
        auto swapInterval = reinterpret_cast<glx::SwapIntervalEXTProc>(glx.getProcAddress("glXSwapIntervalEXT"));
        if (!swapInterval)
            return 0;
        x11::ErrorTrap trap(display);
        swapInterval(display, glx.getCurrentDrawable(), interval);
        return trap.caught() ? 0 : 1;
    }
    if (hasExtensionName(extensions, "GLX_MESA_swap_control"))
    {
        auto swapInterval = reinterpret_cast<glx::SwapIntervalMESAProc>(glx.getProcAddress("glXSwapIntervalMESA"));
        return swapInterval && interval >= 0 && swapInterval(static_cast<unsigned>(interval)) == 0 ? 1 : 0;
    }
    return 0;
}

bool hasGPUMemoryInfo()
{
    if (!gpuMemoryTested)
    {
        gpuMemoryTested = true;
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        if (extensions)
            gpuMemoryPresent = hasExtensionName(reinterpret_cast<const char*>(extensions), "GL_NVX_gpu_memory_info");
    }
    return gpuMemoryPresent;
}

int getGPUTotalMemoryMB()
{
    if (!gpuTotalQueried)
    {
        gpuTotalQueried = true;
        if (hasGPUMemoryInfo())
        {
            GLint kilobytes = 0;
            glGetIntegerv(kGPUMemoryTotalNVX, &kilobytes);
            gpuTotalMB = kilobytes / 1024;
        }
    }
    return gpuTotalMB;
}

int getGPUUsedMemoryMB()
{
    if (!hasGPUMemoryInfo())
        return 0;
    GLint available = 0;
    glGetIntegerv(kGPUMemoryAvailableNVX, &available);
    return getGPUTotalMemoryMB() - available / 1024;
}

} // namespace quv
