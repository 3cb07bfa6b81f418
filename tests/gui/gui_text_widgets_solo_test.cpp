// Text boxes, tab groups and colour pickers without a window: sizes from
// fonts and lengths, text editing by keys and characters with its
// TEXTBOX_EVENTs, the focus rules, tabs laid out in a row or a column, their
// selection rules and LIST_EVENTs, and the item-list members of the facade.

#include "core/EventIds.h"
#include "gui/QuvColorPicker.h"
#include "gui/QuvTabGroup.h"
#include "gui/QuvTextbox.h"
#include "gui/ShortenText.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using quvtest::engine;

// Records what a widget sends to its own handlers.
class Heard : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == TEXTBOX_EVENT)
        {
            const char* const* oldText = event.getValue<const char*>("oldText");
            const char* const* newText = event.getValue<const char*>("newText");
            const int* key = event.getValue<int>("key");
            texts.push_back(std::string(oldText ? *oldText : "?") + ">" + (newText ? *newText : "?") + ":" +
                            std::to_string(key ? *key : -1));
        }
        else if (event.id == LIST_EVENT)
            selections.push_back({*event.getValue<int>("oldSel"), *event.getValue<int>("newSel")});
    }
    std::vector<std::string> texts;
    std::vector<std::pair<int, int>> selections;
};

QuvGUIInput record(int type, int keyOrButton, osg::Drawable* hit = nullptr)
{
    QuvGUIInput input;
    input.type = type;
    if (type == QuvGUIInput::PRESS || type == QuvGUIInput::RELEASE)
        input.button = keyOrButton;
    else
        input.key = keyOrButton;
    input.hitDrawable = hit;
    return input;
}

// Hands the record over and applies the focus action as the GUI handler does.
QuvGUIInput handle(QuvGUINode& widget, QuvGUIInput input)
{
    widget.handleInput(input);
    if (input.focusAction == QuvGUIInput::TAKE_FOCUS)
        widget.setFocus(true);
    else if (input.focusAction == QuvGUIInput::GIVE_UP_FOCUS)
        widget.setFocus(false);
    return input;
}

int utf8Key(const std::string& character)
{
    int key = 0;
    for (std::size_t i = 0; i < character.size(); ++i)
        key |= static_cast<int>(static_cast<unsigned char>(character[i])) << (8 * i);
    return key;
}

TEST(Textbox, SizesFollowLengthAndFontSize)
{
    engine();
    osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
    EXPECT_EQ(9, box->GetType());
    EXPECT_EQ(osg::Vec3f(-150.0f, 20.0f, 0.0f), (*box->getBoxVertices())[0]);
    EXPECT_EQ(osg::Vec3f(150.0f, -20.0f, 0.0f), (*box->getBoxVertices())[2]);
    EXPECT_FLOAT_EQ(30.0f, box->getTextDrawable()->getCharacterHeight());
    EXPECT_EQ(osg::Vec3(-140.0f, -10.0f, 0.0f), box->getTextDrawable()->getPosition()) << "10 pixels in";
    struct Case
    {
        float length, halfWidth;
    };
    for (const Case& c : {Case{2.0f, 300.0f}, Case{0.0f, 300.0f}, Case{-1.0f, 300.0f}, Case{1.0f, 150.0f}})
    {
        box->setLength(c.length);
        EXPECT_FLOAT_EQ(c.halfWidth, box->getHalfWidth()) << c.length;
    }
    box->SetFontSize(30);
    EXPECT_FLOAT_EQ(20.0f, box->getHalfHeight());
    EXPECT_FLOAT_EQ(30.0f, box->getTextDrawable()->getCharacterHeight());
    box->SetFontSize(15);
    EXPECT_FLOAT_EQ(10.0f, box->getHalfHeight());
    EXPECT_EQ(osg::Vec3f(-75.0f, 10.0f, 0.0f), (*box->getBoxVertices())[0]);
}

TEST(Textbox, CursorPositionsAndCharacterCountsByEncoding)
{
    engine();
    osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
    box->SetText("ab\xc3\xbc" "c");
    EXPECT_EQ(4, box->getCursorIndex()) << "SetText puts the cursor at the end";
    struct Case
    {
        int position, index;
    };
    for (const Case& c : {Case{-1, 4}, Case{-100, 0}, Case{1000, 4}, Case{2, 2}, Case{-2, 3}})
    {
        box->setCursorPosition(c.position);
        EXPECT_EQ(c.index, box->getCursorIndex()) << c.position;
    }
    box->SetEncoding(1);
    EXPECT_EQ(5, box->characterCount());
    box->SetEncoding(2);
    EXPECT_EQ(4, box->characterCount());
}

TEST(Textbox, TypingAndEditingKeysChangeTheTextAndReportIt)
{
    engine();
    osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
    box->SetEncoding(2);
    osg::ref_ptr<Heard> heard = new Heard;
    box->addEventHandler(TEXTBOX_EVENT, heard.get(), 0);
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT,
              handle(*box, record(QuvGUIInput::PRESS, 1, box->getTextDrawable())).flags);
    ASSERT_TRUE(box->getFocus());
    EXPECT_TRUE(box->getBlink()->getShown());
    for (const char* c : {"b", "c"})
        handle(*box, record(QuvGUIInput::CHARACTER, utf8Key(c)));
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65360)); // Home
    handle(*box, record(QuvGUIInput::CHARACTER, utf8Key("a")));
    handle(*box, record(QuvGUIInput::CHARACTER, utf8Key("\xc3\xbc")));
    EXPECT_EQ(2, box->getCursorIndex());
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65288)); // BackSpace
    EXPECT_STREQ("abc", box->GetText());
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65360));
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65288)); // at the start: nothing
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65535)); // Delete
    const std::vector<std::string> expected = {">b:98", "b>bc:99", "bc>bc:65360", "bc>abc:97",
                                               "abc>a\xc3\xbc" "bc:" + std::to_string(utf8Key("\xc3\xbc")),
                                               "a\xc3\xbc" "bc>abc:65288", "abc>abc:65360", "abc>abc:65288",
                                               "abc>bc:65535"};
    EXPECT_EQ(expected, heard->texts);
    box->removeEventHandler(TEXTBOX_EVENT, heard.get());
}

// A default box takes the engine's encoding: 1 for a script without a
// byte-order mark, where a character is its one byte and one above 255 has
// no place (its low byte would be another character).
TEST(Textbox, TypedCharactersAreStoredInTheBoxsEncoding)
{
    engine();
    const int engineEncoding = engine().Encoding_Get();
    engine().Encoding_Set(1);
    struct Case
    {
        int nodeEncoding;
        const char* typed;
        std::string text;
        int cursor;
    };
    for (const Case& c : {Case{0, "\xc3\xbc", "\xfc", 1}, Case{2, "\xe2\x82\xac", "\xe2\x82\xac", 1},
                          Case{0, "\xe2\x82\xac", "", 0}, Case{1, "\xc3\xbc", "\xfc", 1},
                          Case{2, "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 1}, Case{2, "\xff", "\xef\xbf\xbd", 1}})
    {
        osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
        if (c.nodeEncoding != 0)
            box->SetEncoding(c.nodeEncoding);
        osg::ref_ptr<Heard> heard = new Heard;
        box->addEventHandler(TEXTBOX_EVENT, heard.get(), 0);
        handle(*box, record(QuvGUIInput::PRESS, 1, box->getTextDrawable()));
        handle(*box, record(QuvGUIInput::CHARACTER, utf8Key(c.typed)));
        EXPECT_EQ(c.text, box->GetText()) << c.typed << " into encoding " << c.nodeEncoding;
        EXPECT_EQ(c.cursor, box->getCursorIndex()) << c.typed;
        EXPECT_EQ(std::vector<std::string>{">" + c.text + ":" + std::to_string(utf8Key(c.typed))}, heard->texts)
            << c.typed << ": the event follows whether or not the character went in";
        box->removeEventHandler(TEXTBOX_EVENT, heard.get());
    }
    engine().Encoding_Set(engineEncoding);
}

TEST(Textbox, ReturnEndsEditingOnlyWhenPressedWhileFocused)
{
    engine();
    osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
    handle(*box, record(QuvGUIInput::PRESS, 1, box->getBoxGeometry()));
    // A Return whose press came before the focus is ignored on release.
    QuvGUIInput up = handle(*box, record(QuvGUIInput::KEY_UP, 65293));
    EXPECT_TRUE(box->getFocus());
    handle(*box, record(QuvGUIInput::KEY_DOWN, 65293));
    up = handle(*box, record(QuvGUIInput::KEY_UP, 65293));
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, up.flags);
    EXPECT_FALSE(box->getFocus());
    EXPECT_FALSE(box->getBlink()->getShown());
    // A press outside a focused box gives up focus and goes on.
    handle(*box, record(QuvGUIInput::PRESS, 1, box->getBoxGeometry()));
    const QuvGUIInput outside = handle(*box, record(QuvGUIInput::PRESS, 1));
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT | QuvGUIInput::PASS_PRESS_ON, outside.flags);
    EXPECT_FALSE(box->getFocus());
    QuvGUIInput elsewhere = record(QuvGUIInput::PRESS, 1, new osg::Geometry);
    EXPECT_FALSE(box->handleInput(elsewhere)) << "a press elsewhere on the node, not focused";
}

TEST(Textbox, OverflowModesCutShrinkOrWiden)
{
    engine();
    const std::string text = "A text far too long for a box of three hundred pixels";
    osg::ref_ptr<QuvTextbox> box = new QuvTextbox;
    box->SetText(text.c_str());
    EXPECT_LE(textWidth(box->getTextDrawable()), 280.0f);
    EXPECT_EQ(text, box->GetText()) << "only the shown text is cut";
    box->SetTextOverflow(1, nullptr);
    EXPECT_LT(box->getTextDrawable()->getCharacterHeight(), 30.0f);
    EXPECT_NEAR(280.0f, textWidth(box->getTextDrawable()), 1.0f);
    box->SetTextOverflow(0, nullptr);
    EXPECT_GT(box->getHalfWidth(), 150.0f);
    EXPECT_FLOAT_EQ((textWidth(box->getTextDrawable()) + 20.0f) / 2.0f, box->getHalfWidth());
}

TEST(TabGroup, TabsAreSizedByTheirLabelsInARowOrAColumn)
{
    engine();
    osg::ref_ptr<QuvTabGroup> tabs = new QuvTabGroup;
    EXPECT_EQ(18, tabs->GetType());
    for (const char* text : {"x", "y", "z"})
        tabs->insertItem(-1, text);
    float W = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float w = textWidth(tabs->getTab(i).label.get());
        EXPECT_NEAR(std::max(10.0f, 40.0f / 1.5f + w), tabs->getTab(i).width, 1e-3f) << i;
        EXPECT_FLOAT_EQ(30.0f, tabs->getTab(i).label->getCharacterHeight());
        W += tabs->getTab(i).width;
    }
    EXPECT_NEAR(W / 2.0f, (*tabs->getBoxVertices())[2].x(), 0.5f);
    EXPECT_FLOAT_EQ(-20.0f, (*tabs->getBoxVertices())[2].y());
    EXPECT_EQ(tabs->getTab(0).pickQuad->getVertexArray(), tabs->getHighlight()->getVertexArray());
    // Each tab's pick quad, and so the highlight, covers the box from top to bottom.
    const osg::Vec3Array& quad = *static_cast<const osg::Vec3Array*>(tabs->getTab(1).pickQuad->getVertexArray());
    EXPECT_FLOAT_EQ(20.0f, quad[0].y());
    EXPECT_FLOAT_EQ(-20.0f, quad[1].y());

    float toggle = -1.0f;
    tabs->SetProperty("vertical", &toggle, 1);
    float vertical = 0.0f;
    EXPECT_EQ(1, tabs->GetProperty("vertical", &vertical, 1));
    EXPECT_EQ(1.0f, vertical);
    EXPECT_FLOAT_EQ(-60.0f, (*tabs->getBoxVertices())[2].y()) << "three tabs of 40 stacked";
    const float widest = std::max(std::max(tabs->getTab(0).width, tabs->getTab(1).width), tabs->getTab(2).width);
    EXPECT_FLOAT_EQ(widest, tabs->getTab(1).width);
    tabs->SetProperty("vertical", &toggle, 1);
    EXPECT_FALSE(tabs->getVertical());

    tabs->SetTextOverflow(12, nullptr);
    tabs->SetFontSize(24);
    EXPECT_EQ(0, tabs->GetTextOverflow(nullptr));
    EXPECT_FLOAT_EQ(18.0f, tabs->getHalfHeight()) << "tabs 36 high";
    EXPECT_FLOAT_EQ(24.0f, tabs->getTab(0).label->getCharacterHeight());
}

// Numbers no int holds saturate rather than wrap: after a huge font size, a
// size of 0 keeps the tall box's height, and a vertical flag that is no
// number or infinite still means "on".
TEST(TabGroup, NumbersBeyondTheIntRangeSaturate)
{
    engine();
    osg::ref_ptr<QuvTabGroup> tabs = new QuvTabGroup;
    tabs->insertItem(-1, "a");
    tabs->SetFontSize(std::numeric_limits<int>::max());
    tabs->SetFontSize(0);
    EXPECT_FLOAT_EQ(2147483648.0f, tabs->getTab(0).label->getCharacterHeight());
    for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()})
    {
        float off = 0.0f;
        tabs->SetProperty("vertical", &off, 1);
        tabs->SetProperty("vertical", &value, 1);
        EXPECT_TRUE(tabs->getVertical()) << value;
    }
}

// Overflow 12 cuts what a label shows, never the tab's text: at the default
// length every label is emptied, and a wider mode shows the texts again.
TEST(TabGroup, CuttingLabelsLeavesTheTabTextsWhole)
{
    engine();
    osg::ref_ptr<QuvTabGroup> tabs = new QuvTabGroup;
    for (const char* text : {"alpha", "beta"})
        tabs->insertItem(-1, text);
    tabs->SetTextOverflow(12, nullptr);
    EXPECT_EQ(0.0f, textWidth(tabs->getTab(0).label.get())) << "no room at length 0.1";
    EXPECT_STREQ("alpha", tabs->getItemText(0));
    EXPECT_STREQ("beta", tabs->getItemText(1));
    EXPECT_STREQ("alpha", tabs->GetText());
    tabs->setLength(0.6f);
    const std::string shown = tabs->getTab(0).label->getText().createUTF8EncodedString();
    EXPECT_LT(shown.size(), 5u);
    EXPECT_EQ(0u, std::string("alpha").rfind(shown, 0)) << "the first characters that fit: " << shown;
    tabs->SetTextOverflow(0, nullptr);
    EXPECT_EQ("alpha", tabs->getTab(0).label->getText().createUTF8EncodedString());
    EXPECT_EQ("beta", tabs->getTab(1).label->getText().createUTF8EncodedString());
}

TEST(TabGroup, SelectionFollowsInsertsDeletesAndClicks)
{
    engine();
    osg::ref_ptr<QuvTabGroup> tabs = new QuvTabGroup;
    osg::ref_ptr<Heard> heard = new Heard;
    tabs->addEventHandler(LIST_EVENT, heard.get(), 0);
    for (const char* text : {"a", "b", "c"})
        tabs->insertItem(-1, text);
    tabs->setSelection(1);
    tabs->insertItem(0, "z");
    EXPECT_EQ(2, tabs->getSelection()) << "b stays selected";
    EXPECT_STREQ("b", tabs->GetText());
    tabs->deleteItem(0);
    EXPECT_EQ(1, tabs->getSelection());
    tabs->deleteItem(1);
    EXPECT_EQ(0, tabs->getSelection()) << "deleting the selection selects 0";
    tabs->setSelection(2);
    EXPECT_EQ(0, tabs->getSelection()) << "an index equal to the count";
    EXPECT_EQ(nullptr, tabs->getItemText(2));

    handle(*tabs, record(QuvGUIInput::PRESS, 1, tabs->getTab(1).pickQuad.get()));
    handle(*tabs, record(QuvGUIInput::RELEASE, 1));
    handle(*tabs, record(QuvGUIInput::PRESS, 1, tabs->getTab(1).pickQuad.get()));
    handle(*tabs, record(QuvGUIInput::RELEASE, 1));
    const QuvGUIInput miss = handle(*tabs, record(QuvGUIInput::PRESS, 1));
    EXPECT_EQ(QuvGUIInput::TAKE_FOCUS, miss.focusAction) << "a press on no tab still takes the focus";
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 1}}), heard->selections);
    tabs->removeEventHandler(LIST_EVENT, heard.get());
}

TEST(ColorPicker, SizesAndFocusRules)
{
    engine();
    osg::ref_ptr<QuvColorPicker> picker = new QuvColorPicker;
    EXPECT_EQ(20, picker->GetType());
    EXPECT_FLOAT_EQ(150.0f, picker->getHalfWidth());
    EXPECT_FLOAT_EQ(20.0f, picker->getHalfHeight());
    EXPECT_FLOAT_EQ(1.0f, picker->getLength());
    picker->SetFontSize(15);
    EXPECT_FLOAT_EQ(75.0f, picker->getHalfWidth());
    EXPECT_FLOAT_EQ(10.0f, picker->getHalfHeight());
    picker->SetAlignment(7, "2");
    EXPECT_EQ(7, picker->GetAlignment(nullptr));

    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, handle(*picker, record(QuvGUIInput::PRESS, 1, new osg::Geometry)).flags);
    ASSERT_TRUE(picker->getFocus());
    QuvGUIInput other = record(QuvGUIInput::KEY_UP, 65);
    EXPECT_TRUE(picker->handleInput(other));
    EXPECT_EQ(QuvGUIInput::KEEP_FOCUS, other.focusAction);
    EXPECT_EQ(QuvGUIInput::GIVE_UP_FOCUS, handle(*picker, record(QuvGUIInput::KEY_UP, 65307)).focusAction);
}

TEST(ColorPicker, FacadeAddsOneToASceneAndRefusesAMissingTarget)
{
    Quv& quv = engine();
    const int id = quv.AddColorPicker(0, -1);
    ASSERT_GE(id, 0);
    EXPECT_EQ(20, quv.Node_GetType(id));
    EXPECT_FLOAT_EQ(1.0f, quv.GUI_GetLength(id));
    EXPECT_EQ(-1, quv.AddColorPicker(999, -1)) << "no scene 999";
    EXPECT_EQ(-1, quv.AddColorPicker(999, -4)) << "no window 999";
}

} // namespace
