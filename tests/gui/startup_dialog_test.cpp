// The start-up options dialog's controls apart from any window: the boxes the
// mode word ticks, the word OK gives, focus moves, mnemonics with and
// without Alt, and editing the message.

#include "gui/StartupDialogModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Event = quv::x11::DialogEvent;
using Model = StartupDialogModel;

Event key(Event::KeyName name, bool shift = false)
{
    Event e;
    e.kind = Event::Key;
    e.key = name;
    e.shift = shift;
    if (name == Event::Space)
        e.text = " ", e.letter = U' ';
    return e;
}

Event letter(char32_t c, const std::string& text, bool alt = false)
{
    Event e;
    e.kind = Event::Key;
    e.letter = c;
    e.text = alt ? "" : text;
    e.alt = alt;
    return e;
}

int indexOf(int id)
{
    const auto& controls = Model::controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].id == id)
            return static_cast<int>(i);
    return -1;
}

TEST(StartupDialog, TheWordTicksTheBoxesAndOkGivesOnlyTheirBits)
{
    const struct
    {
        unsigned mode;
        unsigned word;
    } cases[] = {
        {0, 0},
        {0x80000 | 0x40 | 0x20 | 0x80 | 0x100 | 0x200, 0x80000 | 0x40 | 0x20 | 0x80 | 0x100 | 0x200},
        {0x10 | 0x1000 | 0x2000 | 0x4000 | 0x20, 0x20}, // other bits are not the dialog's
    };
    for (const auto& c : cases)
    {
        Model model(c.mode);
        EXPECT_EQ(c.word, model.word()) << std::hex << c.mode;
        EXPECT_EQ(Model::Confirmed, model.handle(key(Event::Return)));
    }
    Model model(0x20);
    EXPECT_TRUE(model.checked(indexOf(1001)));
    EXPECT_FALSE(model.checked(indexOf(1006)));
}

TEST(StartupDialog, TabOrderSkipsTheLabelsAndWraps)
{
    Model model(0);
    std::vector<int> visited;
    for (int i = 0; i < 9; ++i)
    {
        visited.push_back(Model::controls()[static_cast<std::size_t>(model.focus())].id);
        model.handle(key(Event::Tab));
    }
    EXPECT_EQ((std::vector<int>{1006, 1015, 1001, 1017, 1018, 1016, 1000, 1, 1006}), visited);
    // The loop's last Tab left the focus on Stereo: back twice wraps to OK.
    model.handle(key(Event::Tab, true));
    model.handle(key(Event::Tab, true));
    EXPECT_EQ(1, Model::controls()[static_cast<std::size_t>(model.focus())].id);
}

TEST(StartupDialog, MnemonicsSpaceReturnAndEscape)
{
    Model model(0);
    // Alt+F and plain "f" (no edit focus) both toggle Fullscreen and focus it.
    model.handle(letter(U'f', "", true));
    EXPECT_EQ(0x20u, model.word());
    EXPECT_EQ(indexOf(1001), model.focus());
    model.handle(letter(U'f', "f"));
    EXPECT_EQ(0u, model.word());
    // Space toggles the focused box; "1" and "t" reach Option 1 and Tracker.
    model.handle(key(Event::Space));
    model.handle(letter(U'1', "1"));
    model.handle(letter(U't', "t"));
    EXPECT_EQ(0x20u | 0x100u | 0x80u, model.word());
    // Alt+M goes to the message field; there plain letters type.
    model.handle(letter(U'm', "", true));
    EXPECT_EQ(indexOf(1000), model.focus());
    model.handle(letter(U's', "s"));
    EXPECT_EQ("s", model.message());
    EXPECT_EQ(0x20u | 0x100u | 0x80u, model.word());
    // Alt+S still works from the message field.
    model.handle(letter(U's', "", true));
    EXPECT_EQ(0x20u | 0x100u | 0x80u | 0x40u, model.word());
    EXPECT_EQ(Model::Cancelled, model.handle(key(Event::Escape)));
    Event close;
    close.kind = Event::Close;
    EXPECT_EQ(Model::Cancelled, model.handle(close));
    // Space on the button (Shift+Tab from the first box) confirms; so does a click on it.
    Model onButton(0);
    onButton.handle(key(Event::Tab, true));
    EXPECT_EQ(Model::Confirmed, onButton.handle(key(Event::Space)));
    EXPECT_EQ(Model::Confirmed, Model(0).click(indexOf(1)));
}

TEST(StartupDialog, TheMessageFieldEditsUtf8Text)
{
    Model model(0);
    model.click(indexOf(1000));
    for (const char* typed : {"g", "r", "\xC3\xBC", "\xC3\x9F", "e"})
        model.handle(letter(U'x', typed));
    EXPECT_EQ("gr\xC3\xBC\xC3\x9F" "e", model.message());
    model.handle(key(Event::Left));
    model.handle(key(Event::BackSpace)); // removes the two-byte ß whole
    EXPECT_EQ("gr\xC3\xBC" "e", model.message());
    model.handle(key(Event::Home));
    model.handle(letter(U'x', "X"));
    model.handle(key(Event::End));
    model.handle(key(Event::Space));
    model.handle(key(Event::Right)); // at the end: stays
    model.handle(letter(U'x', "!"));
    EXPECT_EQ("Xgr\xC3\xBC" "e !", model.message());
    EXPECT_EQ(model.message(), model.messageBeforeCaret());
    model.handle(key(Event::Home));
    model.handle(key(Event::BackSpace)); // nothing before the caret
    EXPECT_EQ("Xgr\xC3\xBC" "e !", model.message());
    // Labels take no clicks; the Message mnemonic hands the focus to the field.
    Model other(0);
    other.click(indexOf(-1));
    EXPECT_EQ(indexOf(1006), other.focus());
    EXPECT_EQ(char32_t(U'm'), Model::mnemonic("&Message:"));
    EXPECT_EQ(char32_t(0), Model::mnemonic("Press OK to use defaults"));
}

} // namespace
