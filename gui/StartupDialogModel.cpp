#include "gui/StartupDialogModel.h"

#include "platform/Encoding.h"

#include <cwctype>

namespace {

using Event = quv::x11::DialogEvent;

// The code points of UTF-8 text (invalid sequences become U+FFFD).
std::u32string fromUtf8(const std::string& text)
{
    const std::u16string units = quv::toWide(text);
    std::u32string points;
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char32_t unit = units[i];
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        points += pair ? 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00) : unit;
    }
    return points;
}

std::string toUtf8(const std::u32string& points)
{
    std::string text;
    for (char32_t point : points)
        quv::appendUtf8(text, point);
    return text;
}

bool takesFocus(const StartupDialogControl& control) { return control.kind != StartupDialogControl::Label; }

} // namespace

const std::vector<StartupDialogControl>& StartupDialogModel::controls()
{
    using C = StartupDialogControl;
    static const std::vector<StartupDialogControl> table = {
        {1006, C::CheckBox, "&HMD", 7, 14, 33, 10, 0x80000},
        {1015, C::CheckBox, "&Stereo", 7, 29, 37, 10, 0x40},
        {1001, C::CheckBox, "&Fullscreen", 7, 44, 48, 10, 0x20},
        {1017, C::CheckBox, "Option &1", 77, 14, 43, 10, 0x100},
        {1018, C::CheckBox, "Option &2", 77, 29, 43, 10, 0x200},
        {1016, C::CheckBox, "&Tracker", 77, 44, 41, 10, 0x80},
        {-1, C::Label, "&Message:", 7, 71, 32, 8, 0},
        {1000, C::Edit, "", 7, 82, 120, 14, 0},
        {-1, C::Label, "Press OK to use defaults", 47, 107, 80, 11, 0},
        {1, C::Button, "OK", 77, 120, 50, 14, 0},
    };
    return table;
}

char32_t StartupDialogModel::mnemonic(const char* text)
{
    for (const char* p = text; p && *p; ++p)
        if (*p == '&' && p[1])
            return static_cast<char32_t>(std::towlower(static_cast<unsigned char>(p[1])));
    return 0;
}

StartupDialogModel::StartupDialogModel(unsigned mode) : _checked(controls().size(), false)
{
    for (std::size_t i = 0; i < controls().size(); ++i)
        if (controls()[i].kind == StartupDialogControl::CheckBox)
            _checked[i] = (mode & controls()[i].bit) != 0;
}

int StartupDialogModel::editIndex() const
{
    for (std::size_t i = 0; i < controls().size(); ++i)
        if (controls()[i].kind == StartupDialogControl::Edit)
            return static_cast<int>(i);
    return -1;
}

unsigned StartupDialogModel::word() const
{
    unsigned word = 0;
    for (std::size_t i = 0; i < controls().size(); ++i)
        if (_checked[i])
            word |= controls()[i].bit;
    return word;
}

std::string StartupDialogModel::message() const { return toUtf8(_message); }

std::string StartupDialogModel::messageBeforeCaret() const { return toUtf8(_message.substr(0, _caret)); }

void StartupDialogModel::moveFocus(int step)
{
    const int count = static_cast<int>(controls().size());
    int next = _focus;
    do
        next = (next + step + count) % count;
    while (!takesFocus(controls()[static_cast<std::size_t>(next)]));
    _focus = next;
}

StartupDialogModel::Outcome StartupDialogModel::activate(int control)
{
    const StartupDialogControl& c = controls()[static_cast<std::size_t>(control)];
    switch (c.kind)
    {
    case StartupDialogControl::CheckBox:
        _focus = control;
        _checked[static_cast<std::size_t>(control)] = !_checked[static_cast<std::size_t>(control)];
        return Open;
    case StartupDialogControl::Label:
        // A label's mnemonic hands the focus to the control after it.
        _focus = control;
        moveFocus(1);
        return Open;
    case StartupDialogControl::Edit: _focus = control; return Open;
    case StartupDialogControl::Button: return Confirmed;
    }
    return Open;
}

StartupDialogModel::Outcome StartupDialogModel::click(int control)
{
    if (control < 0 || control >= static_cast<int>(controls().size()) ||
        controls()[static_cast<std::size_t>(control)].kind == StartupDialogControl::Label)
        return Open;
    return activate(control);
}

bool StartupDialogModel::editKey(const Event& event)
{
    switch (event.key)
    {
    case Event::BackSpace:
        if (_caret > 0)
            _message.erase(--_caret, 1);
        return true;
    case Event::Left:
        if (_caret > 0)
            --_caret;
        return true;
    case Event::Right:
        if (_caret < _message.size())
            ++_caret;
        return true;
    case Event::Home: _caret = 0; return true;
    case Event::End: _caret = _message.size(); return true;
    default: break;
    }
    if (event.alt || event.control || event.text.empty())
        return false;
    const std::u32string typed = fromUtf8(event.text);
    _message.insert(_caret, typed);
    _caret += typed.size();
    return true;
}

StartupDialogModel::Outcome StartupDialogModel::handle(const Event& event)
{
    switch (event.kind)
    {
    case Event::Close: return Cancelled;
    case Event::Paint:
    case Event::Click: return Open;
    case Event::Key: break;
    }
    if (event.key == Event::Return)
        return Confirmed;
    if (event.key == Event::Escape)
        return Cancelled;
    if (event.key == Event::Tab)
    {
        moveFocus(event.shift ? -1 : 1);
        return Open;
    }
    const bool inEdit = _focus == editIndex();
    if (!event.alt && inEdit && editKey(event))
        return Open;
    if (event.key == Event::Space && !event.alt)
    {
        const StartupDialogControl::Kind kind = controls()[static_cast<std::size_t>(_focus)].kind;
        if (kind == StartupDialogControl::CheckBox || kind == StartupDialogControl::Button)
            return activate(_focus);
        return Open;
    }
    if (event.control || event.letter == 0 || (!event.alt && inEdit))
        return Open;
    for (std::size_t i = 0; i < controls().size(); ++i)
        if (mnemonic(controls()[i].text) == event.letter)
            return activate(static_cast<int>(i));
    return Open;
}
