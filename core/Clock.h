#pragma once
// quv::getTime: the engine's clock.

namespace quv {

// Seconds since the first call in this process (0 on that call), from a clock
// that never jumps backwards. Safe to call from any thread, the first call included.
double getTime();

} // namespace quv
