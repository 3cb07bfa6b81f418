#include "render/producer/Keyboard.h"

#include "platform/x11/KeyCodes.h"

#include <osg/ref_ptr>

namespace Producer {

namespace {

enum : int
{
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
    VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5, VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    VK_KEYPAD_ENTER = 0xE8,
};

const int kFirstKeysym = 0xFF00;

bool down(int virtualKey) { return quv::x11::getKeyState(virtualKey) < 0; }

// Keypad keys typed while Num Lock is off arrive as the navigation keys
// printed on them, without the extended flag the navigation block's own keys
// carry.
int keypadKey(int virtualKey)
{
    switch (virtualKey)
    {
    case VK_CLEAR: return VK_NUMPAD0 + 5;
    case VK_PRIOR: return VK_NUMPAD0 + 9;
    case VK_NEXT: return VK_NUMPAD0 + 3;
    case VK_END: return VK_NUMPAD0 + 1;
    case VK_HOME: return VK_NUMPAD0 + 7;
    case VK_LEFT: return VK_NUMPAD0 + 4;
    case VK_UP: return VK_NUMPAD0 + 8;
    case VK_RIGHT: return VK_NUMPAD0 + 6;
    case VK_DOWN: return VK_NUMPAD0 + 2;
    case VK_INSERT: return VK_NUMPAD0;
    case VK_DELETE: return VK_DECIMAL;
    default: return 0;
    }
}

int sidedKey(int virtualKey, int scanCode, bool extended)
{
    switch (virtualKey)
    {
    case VK_RETURN: return extended ? VK_KEYPAD_ENTER : VK_RETURN;
    case VK_SHIFT: return scanCode == 0x2A ? VK_LSHIFT : scanCode == 0x36 ? VK_RSHIFT : VK_SHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return virtualKey;
    }
}

} // namespace

Keyboard* Keyboard::instance()
{
    static osg::ref_ptr<Keyboard> keyboard = new Keyboard;
    return keyboard.get();
}

Keyboard::Keyboard()
{
    addRow(VK_ESCAPE, 0xFF1B, 0xFF1B);
    for (int f = 0; f < 12; ++f)
        addRow(VK_F1 + f, 0xFFBE + f, 0xFFBE + f);
    addRow(VK_OEM_3, '`', '~');
    static const char shiftedDigits[] = ")!@#$%^&*(";
    for (int digit = 0; digit < 10; ++digit)
        addRow('0' + digit, '0' + digit, shiftedDigits[digit]);
    addRow(VK_OEM_MINUS, '-', '_');
    addRow(VK_OEM_PLUS, '=', '+');
    addRow(VK_BACK, 0xFF08, 0xFF08);
    addRow(VK_TAB, 0xFF09, 0xFF09);
    for (int letter = 'A'; letter <= 'Z'; ++letter)
        addRow(letter, letter - 'A' + 'a', letter);
    addRow(VK_OEM_4, '[', '{');
    addRow(VK_OEM_6, ']', '}');
    addRow(VK_OEM_5, '\\', '|');
    addRow(VK_CAPITAL, 0xFFE5, 0xFFE5);
    addRow(VK_OEM_1, ';', ':');
    addRow(VK_OEM_7, '\'', '"');
    addRow(VK_RETURN, 0xFF0D, 0xFF0D);
    addRow(VK_LSHIFT, 0xFFE1, 0xFFE1);
    addRow(VK_RSHIFT, 0xFFE2, 0xFFE2);
    addRow(VK_OEM_COMMA, ',', '<');
    addRow(VK_OEM_PERIOD, '.', '>');
    addRow(VK_OEM_2, '/', '?');
    addRow(VK_LCONTROL, 0xFFE3, 0xFFE3);
    addRow(VK_RCONTROL, 0xFFE4, 0xFFE4);
    addRow(VK_LWIN, 0xFFEB, 0xFFEB);
    addRow(VK_RWIN, 0xFFEC, 0xFFEC);
    addRow(VK_SPACE, ' ', ' ');
    addRow(VK_LMENU, 0xFFE9, 0xFFE9);
    addRow(VK_RMENU, 0xFFEA, 0xFFEA);
    addRow(VK_APPS, 0xFF67, 0xFF67);
    addRow(VK_SNAPSHOT, 0xFF15, 0xFF15);
    addRow(VK_SCROLL, 0xFF14, 0xFF14);
    addRow(VK_PAUSE, 0xFF6B, 0xFF6B);
    addRow(VK_HOME, 0xFF50, 0xFF50);
    addRow(VK_PRIOR, 0xFF55, 0xFF55);
    addRow(VK_END, 0xFF57, 0xFF57);
    addRow(VK_NEXT, 0xFF56, 0xFF56);
    addRow(VK_DELETE, 0xFFFF, 0xFFFF);
    addRow(VK_INSERT, 0xFF63, 0xFF63);
    for (int arrow = 0; arrow < 4; ++arrow)
        addRow(VK_LEFT + arrow, 0xFF51 + arrow, 0xFF51 + arrow);
    addRow(VK_NUMLOCK, 0xFF7F, 0xFF7F);
    addRow(VK_DIVIDE, 0xFFAF, 0xFFAF);
    addRow(VK_MULTIPLY, 0xFFAA, 0xFFAA);
    addRow(VK_SUBTRACT, 0xFFAD, 0xFFAD);
    addRow(VK_ADD, 0xFFAB, 0xFFAB);
    for (int digit = 0; digit < 10; ++digit)
        addRow(VK_NUMPAD0 + digit, 0xFFB0 + digit, 0xFFB0 + digit);
    addRow(VK_DECIMAL, 0xFFAE, 0xFFAE);
    addRow(VK_KEYPAD_ENTER, 0xFF8D, 0xFF8D);
}

void Keyboard::addRow(int virtualKey, int unshifted, int shifted)
{
    _symbols[static_cast<std::size_t>(virtualKey)] = unshifted;
    _symbols[256 + static_cast<std::size_t>(virtualKey)] = shifted;
    if (unshifted >= kFirstKeysym)
    {
        _symbolToKey[unshifted] = virtualKey;
        _keyToSymbol[virtualKey] = unshifted;
    }
}

int Keyboard::symbolOf(int virtualKey, bool shifted) const
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return _symbols[static_cast<std::size_t>(virtualKey + (shifted ? 256 : 0))];
}

bool Keyboard::translate(int virtualKey, quv::win::LPARAM lParam, int& symbol, int& key) const
{
    symbol = 0;
    key = 0;
    if (virtualKey > 255)
        return false;
    const bool extended = (lParam >> 24) & 1;
    const int scanCode = static_cast<int>((lParam >> 16) & 0xFF);
    int resolved = extended ? 0 : keypadKey(virtualKey);
    if (resolved == 0)
        resolved = sidedKey(virtualKey, scanCode, extended);
    key = resolved;
    const bool shift = down(VK_SHIFT);
    const int plain = symbolOf(resolved, false);
    const int shifted = symbolOf(resolved, true);
    if (resolved >= 'A' && resolved <= 'Z')
    {
        const bool capsLock = (quv::x11::getKeyState(VK_CAPITAL) & 1) != 0;
        symbol = capsLock != shift ? shifted : plain;
    }
    else
        symbol = shift && plain != shifted ? shifted : plain;
    return true;
}

int Keyboard::modifierMask() const
{
    return (down(VK_SHIFT) ? 1 : 0) | (down(VK_CONTROL) ? 2 : 0) | (down(VK_MENU) ? 4 : 0);
}

std::int16_t Keyboard::isKeyDownNow(int virtualKey) const
{
    return quv::x11::getAsyncKeyState(virtualKey) < 0 ? 1 : 0;
}

int Keyboard::charToCode(int symbol) const
{
    // Unlike the low byte of a failed VkKeyScanW, "no key" stays -1 instead
    // of turning into key 255.
    if (symbol < 256)
        return quv::x11::virtualKeyOfChar(symbol);
    auto found = _symbolToKey.find(symbol);
    return found == _symbolToKey.end() ? -1 : found->second;
}

int Keyboard::codeToChar(int virtualKey) const
{
    auto found = _keyToSymbol.find(virtualKey);
    return found == _keyToSymbol.end() ? quv::x11::charOfVirtualKey(virtualKey) : found->second;
}

} // namespace Producer
