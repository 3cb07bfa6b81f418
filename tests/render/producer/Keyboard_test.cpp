// The keyboard map and the key codes under it, without an X server: key
// messages are made from X keycodes as the window thread makes them, with the
// modifier state the event carried.

#include "platform/x11/KeyCodes.h"
#include "render/producer/Keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Producer::Keyboard;

// Xlib's modifier mask bits.
constexpr unsigned ShiftMask = 1 << 0, LockMask = 1 << 1, ControlMask = 1 << 2, Mod1Mask = 1 << 3, Mod2Mask = 1 << 4;

// X keycodes (evdev numbering plus 8) of the keys used here.
constexpr unsigned kEnter = 36, kLeftCtrl = 37, kLeftShift = 50, kRightShift = 62, kKeyA = 38, kKey1 = 10;
constexpr unsigned kKeypad7 = 79, kKeypadEnter = 104, kRightCtrl = 105, kHome = 110, kLess102 = 94;

struct TranslateCase
{
    const char* name;
    unsigned keycode;
    unsigned modifiers; // X modifier mask of the event
    int symbol;
    int key;
    friend void PrintTo(const TranslateCase& c, std::ostream* out) { *out << c.name; }
};

class KeyTranslation : public ::testing::TestWithParam<TranslateCase>
{
};

// What the window procedure gets for a key press: the message's virtual key
// and lParam, translated while the event's state is in force.
TEST_P(KeyTranslation, GivesSymbolAndVirtualKey)
{
    const TranslateCase& c = GetParam();
    quv::x11::KeyCodeEntry entry = quv::x11::keyFromKeycode(c.keycode, (c.modifiers & Mod2Mask) != 0);
    quv::x11::setEventKeyState(c.modifiers, c.keycode, true);
    int symbol = -1, key = -1;
    ASSERT_TRUE(Keyboard::instance()->translate(entry.virtualKey, quv::x11::keyMessageParam(entry, false, false),
                                                symbol, key));
    EXPECT_EQ(c.symbol, symbol);
    EXPECT_EQ(c.key, key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(TranslateCase{"RightCtrl", kRightCtrl, 0, 0xFFE4, 0xA3},
                      TranslateCase{"LeftCtrl", kLeftCtrl, 0, 0xFFE3, 0xA2},
                      TranslateCase{"Keypad7WithoutNumLock", kKeypad7, 0, 0xFFB7, 0x67},
                      TranslateCase{"Keypad7WithNumLock", kKeypad7, Mod2Mask, 0xFFB7, 0x67},
                      TranslateCase{"NavigationHome", kHome, 0, 0xFF50, 0x24},
                      TranslateCase{"KeypadEnter", kKeypadEnter, 0, 0xFF8D, 0xE8},
                      TranslateCase{"MainEnter", kEnter, 0, 0xFF0D, 0x0D},
                      TranslateCase{"LeftShiftByScanCode", kLeftShift, 0, 0xFFE1, 0xA0},
                      TranslateCase{"RightShiftByScanCode", kRightShift, 0, 0xFFE2, 0xA1},
                      TranslateCase{"LetterPlain", kKeyA, 0, 'a', 'A'},
                      TranslateCase{"LetterShifted", kKeyA, ShiftMask, 'A', 'A'},
                      TranslateCase{"LetterCapsLock", kKeyA, LockMask, 'A', 'A'},
                      TranslateCase{"LetterCapsLockAndShift", kKeyA, LockMask | ShiftMask, 'a', 'A'},
                      TranslateCase{"DigitShifted", kKey1, ShiftMask, '!', '1'},
                      TranslateCase{"DigitShiftedUnderCapsLock", kKey1, ShiftMask | LockMask, '!', '1'},
                      TranslateCase{"DigitCapsLockOnly", kKey1, LockMask, '1', '1'},
                      TranslateCase{"KeyWithoutARowKeepsSymbol0", kLess102, 0, 0, 0xE2}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

TEST(Keyboard, KeysAbove255DoNotTranslate)
{
    int symbol = -1, key = -1;
    EXPECT_FALSE(Keyboard::instance()->translate(256, 0, symbol, key));
    EXPECT_EQ(0, symbol);
    EXPECT_EQ(0, key);
}

TEST(Keyboard, ModifierMaskFollowsTheEventState)
{
    quv::x11::setEventKeyState(ShiftMask | Mod1Mask, kKeyA, true);
    EXPECT_EQ(1 | 4, Keyboard::instance()->modifierMask());
    quv::x11::setEventKeyState(ControlMask, kKeyA, true);
    EXPECT_EQ(2, Keyboard::instance()->modifierMask());
    // A modifier's own press counts although the event's mask predates it.
    quv::x11::setEventKeyState(0, kLeftShift, true);
    EXPECT_EQ(1, Keyboard::instance()->modifierMask());
    quv::x11::setEventKeyState(ShiftMask, kLeftShift, false);
    EXPECT_EQ(0, Keyboard::instance()->modifierMask());
}

TEST(Keyboard, CharToCode)
{
    struct Case
    {
        int symbol;
        int key;
    };
    const Case cases[] = {
        {0xFF1B, 0x1B}, {0xFF8D, 0xE8}, {0xFFB7, 0x67}, {'a', 'A'}, {'A', 'A'}, {'!', '1'}, {';', 0xBA},
        {' ', 0x20},    {'\r', 0x0D},
        // No key types these: -1, never 255 as a bare low byte of "no key" would give.
        {0xFFFE, -1}, {0xE9, -1}, {0x01, -1}, {-5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, Keyboard::instance()->charToCode(c.symbol)) << "symbol " << c.symbol;
}

TEST(Keyboard, CodeToChar)
{
    EXPECT_EQ('A', Keyboard::instance()->codeToChar(0x41));
    EXPECT_EQ('1', Keyboard::instance()->codeToChar(0x31));
    EXPECT_EQ(0xFF1B, Keyboard::instance()->codeToChar(0x1B));
    EXPECT_EQ(0xFFB0, Keyboard::instance()->codeToChar(0x60));
    EXPECT_EQ(';', Keyboard::instance()->codeToChar(0xBA));
    EXPECT_EQ(0, Keyboard::instance()->codeToChar(0x07));
}

TEST(Keyboard, SymbolTableRows)
{
    Keyboard* keyboard = Keyboard::instance();
    EXPECT_EQ('`', keyboard->symbolOf(0xC0, false));
    EXPECT_EQ('~', keyboard->symbolOf(0xC0, true));
    EXPECT_EQ(')', keyboard->symbolOf('0', true));
    EXPECT_EQ(0xFFC9, keyboard->symbolOf(0x7B, false)); // F12
    EXPECT_EQ(0, keyboard->symbolOf(0x07, false));
    EXPECT_EQ(0, keyboard->symbolOf(300, false));
}

TEST(KeyCodes, MessageParameterCarriesScanCodeAndFlags)
{
    quv::x11::KeyCodeEntry enter = quv::x11::keyFromKeycode(kKeypadEnter, false);
    EXPECT_EQ(0x1C, enter.scanCode);
    EXPECT_TRUE(enter.extended);
    EXPECT_EQ(0x0D, enter.virtualKey);
    const auto down = static_cast<std::uint32_t>(quv::x11::keyMessageParam(enter, false, false));
    EXPECT_EQ(0x011C0001u, down);
    const auto repeat = static_cast<std::uint32_t>(quv::x11::keyMessageParam(enter, true, false));
    EXPECT_EQ(0x411C0001u, repeat);
    const auto up = static_cast<std::uint32_t>(quv::x11::keyMessageParam(enter, true, true));
    EXPECT_EQ(0xC11C0001u, up);
}

TEST(KeyCodes, KeypadFollowsNumLock)
{
    EXPECT_EQ(0x24, quv::x11::keyFromKeycode(kKeypad7, false).virtualKey); // VK_HOME
    EXPECT_FALSE(quv::x11::keyFromKeycode(kKeypad7, false).extended);
    EXPECT_EQ(0x67, quv::x11::keyFromKeycode(kKeypad7, true).virtualKey); // VK_NUMPAD7
    EXPECT_EQ(0x24, quv::x11::keyFromKeycode(kHome, true).virtualKey);
    EXPECT_TRUE(quv::x11::keyFromKeycode(kHome, true).extended);
    EXPECT_EQ(0, quv::x11::keyFromKeycode(3, false).virtualKey);
    EXPECT_EQ(0, quv::x11::keyFromKeycode(255, false).virtualKey);
}

TEST(KeyCodes, KeysymsGiveCodePoints)
{
    EXPECT_EQ(0x21u, quv::x11::keysymToCodePoint(0x21));
    EXPECT_EQ(0xE9u, quv::x11::keysymToCodePoint(0xE9));
    EXPECT_EQ(0x1F600u, quv::x11::keysymToCodePoint(0x0101F600));
    EXPECT_EQ(static_cast<std::uint32_t>('7'), quv::x11::keysymToCodePoint(0xFFB7));
    EXPECT_EQ(0x0Du, quv::x11::keysymToCodePoint(0xFF8D));
    EXPECT_EQ(0u, quv::x11::keysymToCodePoint(0xFFBE)); // F1 types nothing
}

} // namespace
