#pragma once
// The start-up options dialog's controls and what the keyboard and the mouse
// do to them, apart from any window: six check boxes for the display options,
// a message field and OK, in tab order. Alt+mnemonic always acts, the plain
// letter only while the message field lacks the focus; Tab and Shift+Tab move
// the focus, Space presses the focused box or button, Return confirms, Escape
// and closing the window cancel. The message field takes typed text with
// BackSpace, Left, Right, Home and End.

#include "platform/x11/DialogWindow.h"

#include <string>
#include <vector>

// One control; positions and sizes in dialog units.
struct StartupDialogControl
{
    enum Kind
    {
        CheckBox,
        Label,
        Edit,
        Button
    };
    int id;           // -1 for the labels
    Kind kind;
    const char* text; // "&" marks the mnemonic
    int x, y, width, height;
    unsigned bit;     // a check box's bit of the mode word; 0 for the others
};

// The dialog's size in dialog units and its title.
constexpr int kStartupDialogWidth = 138;
constexpr int kStartupDialogHeight = 162;
constexpr const char* kStartupDialogTitle = "Quvane options";

class StartupDialogModel
{
public:
    enum Outcome
    {
        Open,
        Confirmed,
        Cancelled
    };

    // The controls in tab order (the labels among them take no focus).
    static const std::vector<StartupDialogControl>& controls();
    // The letter after "&" in lower case; 0 without one.
    static char32_t mnemonic(const char* text);

    // The boxes ticked from the word's bits, the focus on the first box.
    explicit StartupDialogModel(unsigned mode);

    // One key or click; the outcome after it.
    Outcome handle(const quv::x11::DialogEvent& event);
    // A click on the control (index into controls(); -1 for none).
    Outcome click(int control);

    // The word OK gives: each ticked box's bit, nothing else.
    unsigned word() const;
    // The message as typed, UTF-8.
    std::string message() const;
    // The index of the focused control.
    int focus() const { return _focus; }
    bool checked(int control) const { return _checked[static_cast<std::size_t>(control)]; }
    // The caret's place in the message, in code points.
    std::size_t caret() const { return _caret; }
    // The message's text before the caret, UTF-8 (to place the caret).
    std::string messageBeforeCaret() const;

private:
    Outcome activate(int control);
    void moveFocus(int step);
    bool editKey(const quv::x11::DialogEvent& event);
    int editIndex() const;

    std::vector<bool> _checked;
    int _focus = 0;
    std::u32string _message;
    std::size_t _caret = 0;
};
