#pragma once
// Small helpers around GLX for the render thread: making a context current
// with retries, the combined GL and GLX extension string, the swap interval
// and the video memory that GL_NVX_gpu_memory_info reports. Every GLX call
// goes through the table of platform/gl/GLX.h. None of them logs.

#include "platform/gl/GLX.h"

#include <string>

namespace quv {

// A null context releases the current one (on the display given, else the
// current display) and returns whether that worked. A context that is
// already current returns true. Otherwise up to 4 attempts of glXMakeCurrent,
// 10 ms apart, with X errors trapped (an attempt that raises one fails);
// false after the fourth failure.
bool makeCurrentWithRetry(glx::Display* display, glx::Drawable drawable, glx::Context context);

// True when `name` is one of the blank-separated names of `list`; false for a null list.
bool hasExtensionName(const char* list, const char* name);

// The current context's GL extension string (empty without one), then a
// blank and the GLX extension string of the current display when there is one.
std::string getGLExtensionString();

// Sets the swap interval of the current drawable: glXSwapIntervalEXT when
// GLX_EXT_swap_control is listed, else glXSwapIntervalMESA when
// GLX_MESA_swap_control is; 1 on success, 0 on failure or without either.
int setSwapInterval(int interval);

// Whether GL_NVX_gpu_memory_info is in the GL extension string, decided on
// the first call: a first call without a current context answers false for
// the rest of the process.
bool hasGPUMemoryInfo();

// Total video memory in MB, read once; 0 without GL_NVX_gpu_memory_info.
int getGPUTotalMemoryMB();

// Video memory in use in MB, read on every call; 0 without GL_NVX_gpu_memory_info.
int getGPUUsedMemoryMB();

} // namespace quv
