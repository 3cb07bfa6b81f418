#pragma once
// The extension's own way to the GLX swap-interval call: it reaches the
// engine only through the application interface, so it looks the function up
// itself instead of using the engine's GL helpers.

namespace parvexglx {

// Sets the current drawable's swap interval; 1 when the call was made.
using SwapInterval = int (*)(int interval);

// Looks up "glXSwapIntervalEXT", else "glXSwapIntervalMESA", with
// glXGetProcAddress; the call that sets the interval through the one found,
// null when neither is offered.
SwapInterval findSwapInterval();

} // namespace parvexglx
