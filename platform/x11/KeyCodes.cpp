#include "platform/x11/KeyCodes.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdlib>

namespace quv {
namespace x11 {

namespace {

// Virtual keys named in this file.
enum : int
{
    VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_MBUTTON = 0x04,
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D,
    VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
    VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SNAPSHOT = 0x2C,
    VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F11 = 0x7A, VK_F12 = 0x7B, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4,
    VK_RMENU = 0xA5, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
    VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2, VK_KEYPAD_ENTER = 0xE8,
};

const unsigned kEvdevOffset = 8;
const int kDown = 0x8000;
const int kToggled = 0x0001;

struct Row
{
    int evdev;
    int scanCode;
    bool extended;
    int virtualKey;
};

// Kernel key code -> Windows key, for every key a PC keyboard with a US
// layout has. The keypad's digits carry their navigation keys here.
const Row kRows[] = {
    {1, 0x01, false, VK_ESCAPE},
    {2, 0x02, false, '1'}, {3, 0x03, false, '2'}, {4, 0x04, false, '3'}, {5, 0x05, false, '4'},
    {6, 0x06, false, '5'}, {7, 0x07, false, '6'}, {8, 0x08, false, '7'}, {9, 0x09, false, '8'},
    {10, 0x0A, false, '9'}, {11, 0x0B, false, '0'},
    {12, 0x0C, false, VK_OEM_MINUS}, {13, 0x0D, false, VK_OEM_PLUS}, {14, 0x0E, false, VK_BACK},
    {15, 0x0F, false, VK_TAB},
    {16, 0x10, false, 'Q'}, {17, 0x11, false, 'W'}, {18, 0x12, false, 'E'}, {19, 0x13, false, 'R'},
    {20, 0x14, false, 'T'}, {21, 0x15, false, 'Y'}, {22, 0x16, false, 'U'}, {23, 0x17, false, 'I'},
    {24, 0x18, false, 'O'}, {25, 0x19, false, 'P'}, {26, 0x1A, false, VK_OEM_4}, {27, 0x1B, false, VK_OEM_6},
    {28, 0x1C, false, VK_RETURN}, {29, 0x1D, false, VK_CONTROL},
    {30, 0x1E, false, 'A'}, {31, 0x1F, false, 'S'}, {32, 0x20, false, 'D'}, {33, 0x21, false, 'F'},
    {34, 0x22, false, 'G'}, {35, 0x23, false, 'H'}, {36, 0x24, false, 'J'}, {37, 0x25, false, 'K'},
    {38, 0x26, false, 'L'}, {39, 0x27, false, VK_OEM_1}, {40, 0x28, false, VK_OEM_7},
    {41, 0x29, false, VK_OEM_3}, {42, 0x2A, false, VK_SHIFT}, {43, 0x2B, false, VK_OEM_5},
    {44, 0x2C, false, 'Z'}, {45, 0x2D, false, 'X'}, {46, 0x2E, false, 'C'}, {47, 0x2F, false, 'V'},
    {48, 0x30, false, 'B'}, {49, 0x31, false, 'N'}, {50, 0x32, false, 'M'}, {51, 0x33, false, VK_OEM_COMMA},
    {52, 0x34, false, VK_OEM_PERIOD}, {53, 0x35, false, VK_OEM_2}, {54, 0x36, false, VK_SHIFT},
    {55, 0x37, false, VK_MULTIPLY}, {56, 0x38, false, VK_MENU}, {57, 0x39, false, VK_SPACE},
    {58, 0x3A, false, VK_CAPITAL},
    {59, 0x3B, false, VK_F1}, {60, 0x3C, false, VK_F1 + 1}, {61, 0x3D, false, VK_F1 + 2},
    {62, 0x3E, false, VK_F1 + 3}, {63, 0x3F, false, VK_F1 + 4}, {64, 0x40, false, VK_F1 + 5},
    {65, 0x41, false, VK_F1 + 6}, {66, 0x42, false, VK_F1 + 7}, {67, 0x43, false, VK_F1 + 8},
    {68, 0x44, false, VK_F1 + 9},
    {69, 0x45, true, VK_NUMLOCK}, {70, 0x46, false, VK_SCROLL},
    {71, 0x47, false, VK_HOME}, {72, 0x48, false, VK_UP}, {73, 0x49, false, VK_PRIOR},
    {74, 0x4A, false, VK_SUBTRACT}, {75, 0x4B, false, VK_LEFT}, {76, 0x4C, false, VK_CLEAR},
    {77, 0x4D, false, VK_RIGHT}, {78, 0x4E, false, VK_ADD}, {79, 0x4F, false, VK_END},
    {80, 0x50, false, VK_DOWN}, {81, 0x51, false, VK_NEXT}, {82, 0x52, false, VK_INSERT},
    {83, 0x53, false, VK_DELETE},
    {86, 0x56, false, VK_OEM_102}, {87, 0x57, false, VK_F11}, {88, 0x58, false, VK_F12},
    {96, 0x1C, true, VK_RETURN}, {97, 0x1D, true, VK_CONTROL}, {98, 0x35, true, VK_DIVIDE},
    {99, 0x37, true, VK_SNAPSHOT}, {100, 0x38, true, VK_MENU},
    {102, 0x47, true, VK_HOME}, {103, 0x48, true, VK_UP}, {104, 0x49, true, VK_PRIOR},
    {105, 0x4B, true, VK_LEFT}, {106, 0x4D, true, VK_RIGHT}, {107, 0x4F, true, VK_END},
    {108, 0x50, true, VK_DOWN}, {109, 0x51, true, VK_NEXT}, {110, 0x52, true, VK_INSERT},
    {111, 0x53, true, VK_DELETE},
    {119, 0x45, false, VK_PAUSE},
    {125, 0x5B, true, VK_LWIN}, {126, 0x5C, true, VK_RWIN}, {127, 0x5D, true, VK_APPS},
};

// The keypad keys that type digits (and the decimal point) while Num Lock is on.
struct NumLockRow
{
    int evdev;
    int virtualKey;
};
const NumLockRow kNumLockRows[] = {
    {82, VK_NUMPAD0}, {79, VK_NUMPAD0 + 1}, {80, VK_NUMPAD0 + 2}, {81, VK_NUMPAD0 + 3},
    {75, VK_NUMPAD0 + 4}, {76, VK_NUMPAD0 + 5}, {77, VK_NUMPAD0 + 6}, {71, VK_NUMPAD0 + 7},
    {72, VK_NUMPAD0 + 8}, {73, VK_NUMPAD0 + 9}, {83, VK_DECIMAL},
};

const Row* findRow(int evdev)
{
    for (const Row& row : kRows)
        if (row.evdev == evdev)
            return &row;
    return nullptr;
}

int numLockKey(int evdev)
{
    for (const NumLockRow& row : kNumLockRows)
        if (row.evdev == evdev)
            return row.virtualKey;
    return 0;
}

// The left or right form of a generic modifier key, told apart as Windows
// does: Shift by its scan code, Control and Alt by the extended flag.
int sidedKey(const KeyCodeEntry& entry)
{
    switch (entry.virtualKey)
    {
    case VK_SHIFT: return entry.scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return entry.extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return entry.extended ? VK_RMENU : VK_LMENU;
    default: return entry.virtualKey;
    }
}

// Whether the keycode is a key that GetAsyncKeyState(virtualKey) reports.
bool keycodeIsKey(unsigned keycode, int virtualKey)
{
    for (bool numLock : {false, true})
    {
        KeyCodeEntry entry = keyFromKeycode(keycode, numLock);
        if (entry.virtualKey == 0)
            continue;
        if (entry.virtualKey == virtualKey || sidedKey(entry) == virtualKey)
            return true;
        if (virtualKey == VK_KEYPAD_ENTER && entry.virtualKey == VK_RETURN && entry.extended)
            return true;
    }
    return false;
}

// The modifier mask bit that says a generic modifier key is down; 0 for others.
unsigned modifierBit(int virtualKey)
{
    switch (virtualKey)
    {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: return ShiftMask;
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: return ControlMask;
    case VK_MENU: case VK_LMENU: case VK_RMENU: return Mod1Mask;
    default: return 0;
    }
}

// The state of the event being handled on this thread.
struct EventKeyState
{
    unsigned modifiers = 0;
    int eventKey = 0;      // generic virtual key of the event's keycode (0: none)
    int eventSidedKey = 0; // its left or right form
    bool eventDown = false;
    std::array<bool, 256> down{};
};

EventKeyState& eventState()
{
    thread_local EventKeyState state;
    return state;
}

// The physical button of a logical one under the pointer mapping (1-based);
// the logical button itself when the mapping cannot be read.
unsigned physicalToLogical(Display* display, unsigned physical)
{
    unsigned char map[32] = {};
    int count = XGetPointerMapping(display, map, sizeof(map));
    if (static_cast<int>(physical) > count || map[physical - 1] == 0)
        return physical;
    return map[physical - 1];
}

bool logicalButtonDown(Display* display, unsigned button)
{
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    const unsigned buttonMasks[] = {0, Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    return button >= 1 && button <= 5 && (mask & buttonMasks[button]) != 0;
}

// VkKeyScanW on a US layout for the printable ASCII characters.
int usKeyOfPrintable(int c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return c;
    static const char* const shiftedDigits = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit)
        if (shiftedDigits[digit] == c)
            return '0' + digit;
    struct Punctuation
    {
        char plain, shifted;
        int key;
    };
    static const Punctuation keys[] = {
        {';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA}, {'-', '_', VK_OEM_MINUS},
        {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4},
        {'\\', '|', VK_OEM_5}, {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7},
    };
    for (const Punctuation& key : keys)
        if (key.plain == c || key.shifted == c)
            return key.key;
    return c == ' ' ? VK_SPACE : -1;
}

} // namespace

KeyCodeEntry keyFromKeycode(unsigned keycode, bool numLock)
{
    KeyCodeEntry entry;
    if (keycode < kEvdevOffset)
        return entry;
    const int evdev = static_cast<int>(keycode - kEvdevOffset);
    const Row* row = findRow(evdev);
    if (!row)
        return entry;
    entry.scanCode = row->scanCode;
    entry.extended = row->extended;
    entry.virtualKey = row->virtualKey;
    if (numLock && numLockKey(evdev) != 0)
        entry.virtualKey = numLockKey(evdev);
    return entry;
}

win::LPARAM keyMessageParam(const KeyCodeEntry& entry, bool previous, bool up)
{
    std::uint32_t value = 1u | (static_cast<std::uint32_t>(entry.scanCode & 0xFF) << 16);
    if (entry.extended)
        value |= 1u << 24;
    if (previous)
        value |= 1u << 30;
    if (up)
        value |= 1u << 31;
    // LPARAM is pointer-wide; Windows sign-extends the 32-bit word.
    return static_cast<win::LPARAM>(static_cast<std::int32_t>(value));
}

void setEventKeyState(unsigned modifierState, unsigned keycode, bool down)
{
    EventKeyState& state = eventState();
    state.modifiers = modifierState;
    KeyCodeEntry entry = keyFromKeycode(keycode, (modifierState & Mod2Mask) != 0);
    state.eventKey = entry.virtualKey;
    state.eventSidedKey = sidedKey(entry);
    state.eventDown = down;
    if (entry.virtualKey > 0 && entry.virtualKey < 256)
    {
        state.down[static_cast<std::size_t>(entry.virtualKey)] = down;
        state.down[static_cast<std::size_t>(state.eventSidedKey)] = down;
    }
}

std::int16_t getKeyState(int virtualKey)
{
    const EventKeyState& state = eventState();
    int result = 0;
    if (virtualKey == VK_CAPITAL && (state.modifiers & LockMask))
        result |= kToggled;
    if (virtualKey == VK_NUMLOCK && (state.modifiers & Mod2Mask))
        result |= kToggled;
    bool down = false;
    if (unsigned bit = modifierBit(virtualKey))
    {
        // The event's mask is the state before the event, so the event's own
        // modifier key decides for itself. The mask cannot tell left from
        // right; the keys seen on this thread can.
        bool generic = virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU;
        if (state.eventKey == virtualKey || state.eventSidedKey == virtualKey)
            down = state.eventDown;
        else
            down = (state.modifiers & bit) != 0 && (generic || state.down[static_cast<std::size_t>(virtualKey)]);
    }
    else if (virtualKey > 0 && virtualKey < 256)
        down = state.down[static_cast<std::size_t>(virtualKey)];
    if (down)
        result |= kDown;
    return static_cast<std::int16_t>(result);
}

std::int16_t getAsyncKeyState(int virtualKey)
{
    Display* display = x11::display();
    if (!display || virtualKey <= 0 || virtualKey > 255)
        return 0;
    bool down = false;
    if (virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON || virtualKey == VK_MBUTTON)
    {
        // Windows reports the physical buttons here, not the swapped ones.
        unsigned physical = virtualKey == VK_LBUTTON ? 1 : virtualKey == VK_MBUTTON ? 2 : 3;
        down = logicalButtonDown(display, physicalToLogical(display, physical));
    }
    else
    {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        for (unsigned keycode = kEvdevOffset; keycode < 256 && !down; ++keycode)
            down = (keys[keycode / 8] & (1 << (keycode % 8))) && keycodeIsKey(keycode, virtualKey);
    }
    return static_cast<std::int16_t>(down ? kDown : 0);
}

bool buttonsSwapped()
{
    Display* display = x11::display();
    return display && physicalToLogical(display, 3) == 1;
}

int virtualKeyOfChar(int c)
{
    switch (c)
    {
    case '\b': return VK_BACK;
    case '\t': return VK_TAB;
    case '\n': case '\r': return VK_RETURN;
    case 0x1B: return VK_ESCAPE;
    default: break;
    }
    return c >= 0x20 && c < 0x7F ? usKeyOfPrintable(c) : -1;
}

int charOfVirtualKey(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return '0' + (virtualKey - VK_NUMPAD0);
    struct Pair
    {
        int key;
        int character;
    };
    static const Pair pairs[] = {
        {VK_BACK, '\b'}, {VK_TAB, '\t'}, {VK_RETURN, '\r'}, {VK_ESCAPE, 0x1B}, {VK_SPACE, ' '},
        {VK_MULTIPLY, '*'}, {VK_ADD, '+'}, {VK_SUBTRACT, '-'}, {VK_DECIMAL, '.'}, {VK_DIVIDE, '/'},
        {VK_OEM_1, ';'}, {VK_OEM_PLUS, '='}, {VK_OEM_COMMA, ','}, {VK_OEM_MINUS, '-'}, {VK_OEM_PERIOD, '.'},
        {VK_OEM_2, '/'}, {VK_OEM_3, '`'}, {VK_OEM_4, '['}, {VK_OEM_5, '\\'}, {VK_OEM_6, ']'},
        {VK_OEM_7, '\''}, {VK_OEM_102, '\\'},
    };
    for (const Pair& pair : pairs)
        if (pair.key == virtualKey)
            return pair.character;
    return 0;
}

std::uint32_t keysymToCodePoint(unsigned long keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return static_cast<std::uint32_t>(keysym);
    if ((keysym & 0xFF000000UL) == 0x01000000UL)
        return static_cast<std::uint32_t>(keysym & 0x00FFFFFFUL);
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
        return static_cast<std::uint32_t>('0' + (keysym - XK_KP_0));
    switch (keysym)
    {
    case XK_BackSpace: return '\b';
    case XK_Tab: case XK_KP_Tab: return '\t';
    case XK_Return: case XK_KP_Enter: return '\r';
    case XK_Escape: return 0x1B;
    case XK_Delete: return 0x7F;
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    default: return 0;
    }
}

} // namespace x11
} // namespace quv
