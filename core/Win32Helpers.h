#pragma once
// Small helpers of the windowing, GUI and audio code that Windows code reaches
// through Win32: the engine library's own module handle, bringing a window to
// the front, switching desktop composition, and reading a monitor's size and
// name from its EDID block.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A monitor's description from its EDID block.
struct QuvMonitorEDID
{
    double widthCm = 0.0;  // maximum horizontal image size in centimetres
    double heightCm = 0.0; // maximum vertical image size in centimetres
    std::u16string name;   // the monitor name; empty when the EDID has none
};

namespace quv {

// The load address of the library that holds this code (quvcore), taking no
// reference on it; null when it cannot be found.
win::HMODULE getModuleHandle();

// Maps and raises the X window on the shared connection (restoring it when it
// is iconic) and, when a window manager runs, asks it to activate the window.
// True when the requests were sent; false without an X connection or for
// window 0.
bool activateWindow(win::HWND window);

// Desktop composition cannot be switched on X, so this behaves as on a system
// without the composition library: nothing happens and the result is 0 for on
// and off alike.
win::HRESULT setDesktopComposition(bool on);

// Reads a monitor's description from its EDID block (as the XRandR "EDID"
// output property or /sys/class/drm/*/edid hold it). The record is reset
// first; the sizes come from bytes 21 and 22, the name from the last
// monitor-name descriptor, cut at its first LF. False, with the record reset,
// for a null block or one shorter than 128 bytes (a base block) or longer than
// 1024 bytes.
bool readMonitorEDID(const std::uint8_t* edid, std::size_t size, QuvMonitorEDID& monitor);

} // namespace quv
