#pragma once
// Producer::Keyboard: Windows virtual keys to the engine's key symbols and
// back. Symbols follow the X keysym numbering: printable keys give the ASCII
// code of their character as a US layout types it (unshifted or shifted), the
// other keys the 0xFFxx keysym (0xFF1B Escape, 0xFFBE F1, ...). 0xE8, a code
// Windows leaves unassigned, stands for the keypad's Enter key.
//
// One map per process, made on first use and never changed afterwards, so
// the window thread (translate, modifierMask) and the main thread (the
// conversions) share it without a lock.

#include "platform/win/WinTypes.h"
#include "render/producer/Referenced.h"

#include <array>
#include <cstdint>
#include <map>

namespace Producer {

class Keyboard : public Referenced
{
public:
    // The process's map, made on first use.
    static Keyboard* instance();

    // The symbol and virtual key of a key message's virtual key and lParam:
    // keypad keys typed without Num Lock become VK_NUMPAD0..9 and VK_DECIMAL,
    // the keypad Enter 0xE8, the generic Shift, Control and Alt keys their
    // left or right form; a letter is shifted when exactly one of Caps Lock
    // and Shift is on, another key when Shift is down. False (both 0) only for
    // a virtual key above 255; a key without a table row gives symbol 0.
    bool translate(int virtualKey, quv::win::LPARAM lParam, int& symbol, int& key) const;
    // 1 Shift, 2 Control, 4 Alt, for the keys down while the current message
    // is handled.
    int modifierMask() const;
    // 1 when the key is down now (asking the system), else 0.
    std::int16_t isKeyDownNow(int virtualKey) const;
    // The virtual key of a symbol: below 256 the key that types the character
    // on a US layout, else the key of a 0xFFxx symbol; -1 when there is none.
    int charToCode(int symbol) const;
    // The symbol of a key with a 0xFFxx symbol, else the key's unshifted
    // character on a US layout (capital letters for letter keys); 0 for none.
    int codeToChar(int virtualKey) const;
    // The unshifted or shifted symbol of a virtual key; 0 outside 0..255 or
    // without a row.
    int symbolOf(int virtualKey, bool shifted) const;

protected:
    ~Keyboard() override = default;

private:
    Keyboard();
    void addRow(int virtualKey, int unshifted, int shifted);

    std::array<std::int32_t, 512> _symbols{};
    std::map<std::int32_t, std::int32_t> _symbolToKey;
    std::map<std::int32_t, std::int32_t> _keyToSymbol;
};

} // namespace Producer
