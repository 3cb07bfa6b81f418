#pragma once
// The Windows handle and message-argument types the engine speaks in, under our
// own names. A window handle is an X Window id, or an id of our own for a
// message-only window; 0 is "no window".

#include <cstdint>
#include <string>

namespace quv {
namespace win {

using HWND = std::uintptr_t;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
// A status code: 0 or above is success, below 0 a failure.
using HRESULT = std::int32_t;
// The load address of a shared object (or of the executable); null is "none".
using HMODULE = void*;

// A window procedure: the result of handling one message sent or dispatched to
// the window.
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One message as a thread's queue hands it out.
struct MSG
{
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A window class: the name windows are created by and the procedure they share.
struct WNDCLASS
{
    std::u16string className;
    WNDPROC windowProc = nullptr;
};

// What WM_CREATE's lParam points to while a window is being created.
struct CREATESTRUCT
{
    void* lpCreateParams = nullptr;
};

} // namespace win
} // namespace quv
