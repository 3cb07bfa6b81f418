#pragma once
// The Windows handle and message-argument types the engine speaks in, under our
// own names. A window handle is an X Window id, or an id of our own for a
// message-only window; 0 is "no window".

#include <cstdint>

namespace quv {
namespace win {

using HWND = std::uintptr_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

} // namespace win
} // namespace quv
