#pragma once
// The keyboard as Windows code sees it, on X: key messages carry a virtual key
// and a set-1 scan code, state queries answer in GetKeyState's form, and the
// character tables of a US layout stand in for VkKeyScanW and MapVirtualKeyW.
//
// X keycodes of the evdev driver are the kernel's key codes plus 8; the table
// here is indexed by the kernel code, so it does not depend on the server's
// keymap. Only keys with a Windows counterpart have an entry.

#include "platform/win/WinTypes.h"
#include "platform/x11/X11Display.h"

#include <cstdint>

namespace quv {
namespace x11 {

// What a Windows key message says about a physical key.
struct KeyCodeEntry
{
    int scanCode = 0;    // set-1 scan code without the E0 prefix
    bool extended = false; // the E0 prefix (lParam bit 24)
    int virtualKey = 0;  // the virtual key of the message; 0: no such key
};

// The entry of an X keycode; virtual key 0 for a keycode without one. With
// Num Lock on, the keypad's digit and decimal keys give VK_NUMPAD0..9 and
// VK_DECIMAL, otherwise the navigation keys printed on them.
KeyCodeEntry keyFromKeycode(unsigned keycode, bool numLock);

// The lParam of a key message: repeat count 1, the scan code in bits 16-23,
// the extended flag in bit 24, `previous` (the key was already down) in bit 30
// and `up` in bit 31.
win::LPARAM keyMessageParam(const KeyCodeEntry& entry, bool previous, bool up);

// GetKeyState while a message is handled: bit 15 (the result is negative) when
// the key was down at the time of the event being handled, bit 0 when a lock
// key (Caps Lock, Num Lock, Scroll Lock) was on. Shift, Control and Alt (also
// their left and right forms) and the locks come from the event's modifier
// state; other keys from the keys this thread saw go down and up.
std::int16_t getKeyState(int virtualKey);

// The state the key messages of one X event are delivered with: the event's
// modifier mask (Xlib's ShiftMask ... Mod5Mask) and whether the keycode went
// down or up. Called by the thread that delivers them, before it delivers.
void setEventKeyState(unsigned modifierState, unsigned keycode, bool down);

// GetAsyncKeyState on the shared connection: bit 15 when the key is down now
// (XQueryKeymap; the mouse buttons VK_LBUTTON, VK_RBUTTON and VK_MBUTTON from
// XQueryPointer, with the primary button following the pointer mapping). 0
// without a display or for an unknown key.
std::int16_t getAsyncKeyState(int virtualKey);

// Whether the pointer mapping makes the physical right button the primary
// one (SM_SWAPBUTTON); false without a display.
bool buttonsSwapped();

// VkKeyScanW's low byte on a US layout: the virtual key that types the
// character; -1 for a character no key types.
int virtualKeyOfChar(int character);

// MapVirtualKeyW(MAPVK_VK_TO_CHAR) on a US layout: the unshifted character of
// the key (capital letters for letter keys); 0 for a key without one.
int charOfVirtualKey(int virtualKey);

// The Unicode code point a keysym types: Latin-1 keysyms are their own code
// points, 0x01000000 + c keysyms stand for c, and the keypad and the editing
// keys that type a control character give it. 0 for a keysym that types
// nothing.
std::uint32_t keysymToCodePoint(unsigned long keysym);

} // namespace x11
} // namespace quv
