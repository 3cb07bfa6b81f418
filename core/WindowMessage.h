#pragma once
// quv::WindowMessage: one native window message offered to the handlers that
// subscribed to its message id. A handler that consumes it sets handled and
// result.

#include "platform/win/WinTypes.h"

namespace quv {

struct WindowMessage
{
    win::HWND window = 0;
    win::UINT message = 0;
    win::WPARAM wParam = 0;
    win::LPARAM lParam = 0;
    win::LRESULT result = 0;
    bool handled = false;
};

} // namespace quv
