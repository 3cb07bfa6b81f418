// Button labels, checkboxes and radio buttons without a window: sizes and
// label cutting as fonts measure them, the input rules of each kind as the
// GUI handler drives them, and the radio-group readers of the facade.

#include "core/EventIds.h"
#include "gui/QuvButtonLabel.h"
#include "gui/QuvCheckbox.h"
#include "gui/QuvRadioButton.h"
#include "gui/QuvTheme.h"
#include "gui/ShortenText.h"
#include "scene/TextUtils.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

namespace {

using quvtest::engine;

// Records the BUTTON_EVENTs a widget sends to its own handlers.
class ButtonEvents : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == BUTTON_EVENT)
            if (const int* state = event.getValue<int>("button"))
                states.push_back(*state);
    }
    std::vector<int> states;
};

// The width of the text as a label drawable of that character size shows it.
float labelWidth(const std::string& text, float characterSize)
{
    osg::ref_ptr<osgText::Text> probe = TextUtils::createText();
    probe->setCharacterSize(characterSize);
    TextUtils::setText(probe.get(), text, 2);
    return textWidth(probe.get());
}

// Drives a widget as the GUI handler does: a press of button 1 hands focus
// over when the widget asks; a release goes to the focused widget.
struct Pointer
{
    QuvGUINode& widget;
    QuvGUIInput last;

    void press(int button = 1)
    {
        last = QuvGUIInput();
        last.type = QuvGUIInput::PRESS;
        last.button = button;
        widget.handleInput(last);
        if (last.focusAction == QuvGUIInput::TAKE_FOCUS)
            widget.setFocus(true);
    }
    void release(bool overWidget, int button = 1)
    {
        last = QuvGUIInput();
        last.type = QuvGUIInput::RELEASE;
        last.button = button;
        if (overWidget)
            last.hitDrawable = new osg::Geometry;
        widget.handleInput(last);
        if (last.focusAction == QuvGUIInput::GIVE_UP_FOCUS)
            widget.setFocus(false);
    }
    void click() { press(); release(true); }
};

osg::Vec3f corner(const osg::Vec3Array* vertices, int i) { return (*vertices)[i]; }

TEST(ButtonLabel, FreshLabelGrowsToItsTextAndReportsTheGrownLength)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("OK", true, nullptr);
    const float w = labelWidth("OK", 30.0f);
    ASSERT_GT(w, 0.0f);
    EXPECT_EQ(13, button->GetType());
    EXPECT_FLOAT_EQ(20.0f, button->getHalfHeight());
    EXPECT_FLOAT_EQ(10.0f, button->getMargin());
    EXPECT_FLOAT_EQ(30.0f, button->getLabelDrawable()->getCharacterHeight());
    EXPECT_FLOAT_EQ(std::max(15.0f, (w + 20.0f) / 2.0f), button->getHalfWidth());
    EXPECT_FLOAT_EQ(button->getHalfWidth() / 150.0f, button->getLength());
    // Centred: the quad spans the half sizes around the origin; the outline repeats it.
    EXPECT_EQ(osg::Vec3f(-button->getHalfWidth(), 20.0f, 0.0f), corner(button->getVertices(), 0));
    EXPECT_EQ(corner(button->getVertices(), 2), corner(button->getVertices(), 6));
    EXPECT_STREQ("ButtonLabel", button->GetObjectName());

    // A long length wins over the text; 0 and less are ignored.
    button->setLength(1.0f);
    EXPECT_FLOAT_EQ(150.0f, button->getHalfWidth());
    button->setLength(0.0f);
    button->setLength(-2.0f);
    EXPECT_FLOAT_EQ(1.0f, button->getLength());
}

TEST(ButtonLabel, FontSizeSetsHeightMarginAndPutsOverflowBackToGrowing)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("OK", true, nullptr);
    for (int mode : {1, 12})
    {
        button->SetTextOverflow(mode, nullptr);
        button->SetFontSize(24);
        EXPECT_EQ(0, button->GetTextOverflow(nullptr)) << mode;
        EXPECT_FLOAT_EQ(16.0f, button->getHalfHeight());
        EXPECT_FLOAT_EQ(8.0f, button->getMargin());
        EXPECT_FLOAT_EQ(24.0f, button->getLabelDrawable()->getCharacterHeight());
        EXPECT_EQ(24u, button->getLabelDrawable()->getFontWidth());
        EXPECT_EQ(24u, button->getLabelDrawable()->getFontHeight());
    }
}

TEST(ButtonLabel, ShrinkModeScalesTheCharactersAndKeepsTheWidth)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("A rather long label", true, nullptr);
    button->SetTextOverflow(1, nullptr);
    EXPECT_FLOAT_EQ(15.0f, button->getHalfWidth());
    const float w = labelWidth("A rather long label", 30.0f);
    EXPECT_NEAR(10.0f / w * 30.0f, button->getLabelDrawable()->getCharacterHeight(), 1e-3f);
}

TEST(ButtonLabel, CutModeRemovesWholeCharactersForGood)
{
    engine();
    struct Case
    {
        int encoding;
        std::string label;
        std::size_t characterBytes; // bytes of each character of the label
    };
    const Case cases[] = {{2, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 2},
                          {2, "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 3},
                          {1, "abcdefghijkl", 1}};
    for (const Case& c : cases)
    {
        osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel(c.label.c_str(), true, nullptr);
        button->SetEncoding(c.encoding);
        button->setLength(0.2f);
        button->SetTextOverflow(12, nullptr);
        const std::string cut = button->GetText();
        ASSERT_LT(cut.size(), c.label.size()) << c.label;
        EXPECT_EQ(c.label.substr(0, cut.size()), cut);
        EXPECT_EQ(0u, cut.size() % c.characterBytes) << "whole characters only";
        // The space is 2 x 30 - 2 x 10 pixels; one more character would not fit.
        EXPECT_LE(textWidth(button->getLabelDrawable()), 40.0f);
        EXPECT_GT(labelWidth(c.label.substr(0, cut.size() + c.characterBytes), 30.0f), 40.0f);
        button->setLength(2.0f);
        EXPECT_EQ(cut, button->GetText()) << "the cut part never returns";
    }
}

TEST(ButtonLabel, ShortenStopsAtAnEmptyTextAndNeverSplitsACharacter)
{
    engine();
    osg::ref_ptr<osgText::Text> text = TextUtils::createText();
    text->setCharacterSize(30.0f);
    std::string value = "\xc3\xbc" "b\xe2\x82\xac";
    TextUtils::setText(text.get(), value, 2);
    shortenTextToWidth(value, 2, text.get(), -1.0f);
    EXPECT_EQ("", value);
    // A stray continuation byte at the end goes alone.
    value = "ab\x80";
    TextUtils::setText(text.get(), value, 1);
    shortenTextToWidth(value, 1, text.get(), labelWidth("ab", 30.0f));
    EXPECT_EQ("ab", value);
}

TEST(ButtonLabel, AlignmentsPlaceTheButtonAndTheLabel)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("OK", true, nullptr);
    const float hw = button->getHalfWidth();
    button->SetAlignment(0, nullptr);
    EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, 0.0f), corner(button->getVertices(), 0)) << "top left at the origin";
    EXPECT_EQ(osg::Vec3f(2.0f * hw, -40.0f, 0.0f), corner(button->getVertices(), 2));
    button->SetAlignment(4, nullptr);
    button->SetAlignment(11, "6");
    EXPECT_EQ(11, button->GetAlignment("6"));
    EXPECT_EQ(0, button->GetAlignment("3"));
    EXPECT_EQ(4, button->GetAlignment(nullptr));
    const float w = textWidth(button->getLabelDrawable());
    const osg::Vec3 origin = button->getLabelDrawable()->getPosition();
    EXPECT_FLOAT_EQ(std::round(hw - 10.0f - w), origin.x());
    EXPECT_FLOAT_EQ(-10.0f, origin.y());
}

TEST(ButtonLabel, PushButtonMovesWhilePressedAndAsksForButtonEvents)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("OK", true, nullptr);
    const osg::Vec3f released = corner(button->getVertices(), 0);
    Pointer pointer{*button, {}};
    pointer.press();
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, pointer.last.flags);
    EXPECT_EQ(1, button->getPressed());
    EXPECT_EQ(released + osg::Vec3f(4.0f, -4.0f, 0.0f), corner(button->getVertices(), 0));
    pointer.release(false);
    EXPECT_EQ(QuvGUIInput::GIVE_UP_FOCUS, pointer.last.focusAction);
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, pointer.last.flags);
    EXPECT_EQ(0, button->getPressed());
    EXPECT_EQ(released, corner(button->getVertices(), 0));
    // Only button 1 counts.
    QuvGUIInput right;
    right.button = 3;
    EXPECT_FALSE(button->handleInput(right));
}

TEST(ButtonLabel, ToggleButtonsToggleOnClicksReleasedOverThem)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("T", false, nullptr);
    osg::ref_ptr<ButtonEvents> events = new ButtonEvents;
    button->addEventHandler(BUTTON_EVENT, events.get(), 0);
    Pointer pointer{*button, {}};
    pointer.press();
    pointer.release(false);
    EXPECT_EQ(0, button->getPressed()) << "released off the button";
    pointer.click();
    pointer.click();
    EXPECT_EQ((std::vector<int>{1, 0}), events->states);
    EXPECT_EQ(0, pointer.last.flags);
    button->setState(1);
    EXPECT_EQ(1, button->getPressed());
    EXPECT_EQ(2u, events->states.size()) << "setState sends nothing";
    button->removeEventHandler(BUTTON_EVENT, events.get());
}

TEST(ButtonLabel, ThemeColoursShowByStateAndPressedLook)
{
    engine();
    osg::ref_ptr<QuvButtonLabel> button = new QuvButtonLabel("OK", false, nullptr);
    const QuvTheme& theme = QuvTheme::get();
    auto colors = [&] { return dynamic_cast<const osg::Vec4Array*>(
                            dynamic_cast<osg::Geode*>(button->getModel())->getDrawable(0)->asGeometry()->getColorArray()); };
    EXPECT_EQ(theme.getActiveBackColor(), (*colors())[0]);
    EXPECT_EQ(theme.getActiveBorderColor(), (*colors())[1]);
    EXPECT_EQ(theme.getActiveTextColor(), button->getLabelDrawable()->getColor());
    button->setPressed(1);
    EXPECT_EQ(theme.getHighBackColor(), (*colors())[0]);
    EXPECT_EQ(theme.getHighTextColor(), button->getLabelDrawable()->getColor());
    button->setEnabled(false);
    EXPECT_EQ(theme.getInactiveHighBackColor(), (*colors())[0]);
    button->setPressed(0);
    EXPECT_EQ(theme.getInactiveBackColor(), (*colors())[0]);
    EXPECT_FLOAT_EQ(theme.getInactiveBackColor().a(), button->GetAlpha(nullptr, 0));
}

TEST(Checkbox, ScaleModeFontSizeAndAlignmentSizeTheSquare)
{
    engine();
    osg::ref_ptr<QuvCheckbox> box = new QuvCheckbox(false);
    EXPECT_EQ(40, box->GetFontSize()) << "40 x 40 at first";
    box->SetScale(60.0f, 30.0f, 1.0f, 14);
    EXPECT_EQ(osg::Vec3f(-30.0f, 15.0f, 0.0f), corner(box->getVertices(), 0));
    float scale[3] = {};
    box->GetScale(scale, 14);
    EXPECT_EQ(60.0f, scale[0]);
    EXPECT_EQ(30.0f, scale[1]);
    box->SetFontSize(24);
    EXPECT_EQ(osg::Vec3f(12.0f, -12.0f, 0.0f), corner(box->getVertices(), 2));
    EXPECT_EQ(24, box->GetFontSize());
    box->SetFontSize(0);
    EXPECT_EQ(osg::Vec3f(30.0f, -15.0f, 0.0f), corner(box->getVertices(), 2));
    box->SetAlignment(0, "anything");
    EXPECT_EQ(0, box->GetAlignment(nullptr));
    EXPECT_EQ(0, box->GetFontSize()) << "the first corner sits on the origin";
}

TEST(Checkbox, ClicksToggleAndTheButtonLookIsDownWhileHeld)
{
    engine();
    osg::ref_ptr<QuvCheckbox> box = new QuvCheckbox(false);
    osg::ref_ptr<ButtonEvents> events = new ButtonEvents;
    box->addEventHandler(BUTTON_EVENT, events.get(), 0);
    Pointer pointer{*box, {}};
    pointer.click();
    EXPECT_TRUE(box->getState());
    EXPECT_TRUE(box->getTopSwitch()->getValue(1));
    EXPECT_FALSE(box->getTopSwitch()->getValue(0));
    pointer.press();
    pointer.release(false);
    EXPECT_TRUE(box->getState()) << "released outside";
    pointer.click();
    EXPECT_EQ((std::vector<int>{1, 0}), events->states);
    box->setState(true);
    EXPECT_EQ(2u, events->states.size());
    box->removeEventHandler(BUTTON_EVENT, events.get());

    osg::ref_ptr<QuvCheckbox> image = new QuvCheckbox(true);
    EXPECT_STREQ("Button", image->GetObjectName());
    Pointer held{*image, {}};
    held.press();
    EXPECT_TRUE(image->getState());
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, held.last.flags);
    held.release(false);
    EXPECT_FALSE(image->getState());
}

TEST(Checkbox, DisabledShowsInactivePicturesAndColourTintsThem)
{
    engine();
    osg::ref_ptr<QuvCheckbox> box = new QuvCheckbox(false);
    box->setEnabled(false);
    for (unsigned state : {0u, 1u})
    {
        auto* pictures = box->getTopSwitch()->getChild(state)->asSwitch();
        EXPECT_TRUE(pictures->getValue(0)) << pictures->getName();
        EXPECT_FALSE(pictures->getValue(1));
        EXPECT_EQ(pictures->getName() + "_inactive", pictures->getChild(0)->getName());
    }
    box->SetAlpha(0.5f, nullptr, 0);
    box->SetColor(1.0f, 0.0f, 0.0f, "7", 10, 0);
    float rgb[3] = {};
    box->GetColor(rgb, nullptr, 0, 0);
    EXPECT_EQ(1.0f, rgb[0]);
    EXPECT_EQ(0.0f, rgb[1]);
    EXPECT_FLOAT_EQ(0.5f, box->GetAlpha(nullptr, 0));
    EXPECT_TRUE(box->getTopSwitch()->getStateSet()->getMode(GL_BLEND) & osg::StateAttribute::ON);
}

TEST(RadioButton, GroupChecksOneMemberAndClicksNeverUncheck)
{
    engine();
    const std::string name = "radio-unit-size";
    osg::ref_ptr<QuvRadioButton> first = new QuvRadioButton(name.c_str());
    osg::ref_ptr<QuvRadioButton> second = new QuvRadioButton(name.c_str());
    osg::ref_ptr<QuvRadioButton> third = new QuvRadioButton(name.c_str());
    EXPECT_TRUE(first->getState());
    EXPECT_FALSE(second->getState());
    EXPECT_EQ(8, third->GetType());
    EXPECT_STREQ(name.c_str(), third->GetFilename());
    osg::ref_ptr<ButtonEvents> events = new ButtonEvents;
    third->addEventHandler(BUTTON_EVENT, events.get(), 0);
    Pointer pointer{*third, {}};
    pointer.click();
    pointer.click();
    EXPECT_EQ((std::vector<int>{1}), events->states);
    EXPECT_TRUE(third->getState());
    EXPECT_FALSE(first->getState());
    second->setState(true);
    EXPECT_FALSE(third->getState());
    first->Reset();
    EXPECT_TRUE(first->getState());
    EXPECT_FALSE(second->getState());
    third->removeEventHandler(BUTTON_EVENT, events.get());

    // A toggle button of the same name joins the group.
    osg::ref_ptr<QuvButtonLabel> toggle = new QuvButtonLabel("t", false, name.c_str());
    EXPECT_EQ(0, toggle->getPressed());
    toggle->setState(1);
    EXPECT_FALSE(first->getState());
}

TEST(RadioButton, DestroyedGrouplessMemberLeavesNoSelectionBehind)
{
    engine();
    osg::ref_ptr<QuvRadioButton> doomed = new QuvRadioButton(nullptr);
    osg::ref_ptr<QuvRadioButton> other = new QuvRadioButton(nullptr);
    doomed->setState(true);
    doomed = nullptr;
    // The other one selects through the same entry: nothing freed is touched.
    other->setState(true);
    EXPECT_TRUE(other->getState());
    other->setState(false);
    EXPECT_FALSE(other->getState());
}

TEST(RadioFacade, NullAndUnknownNamesReadAsNoGroup)
{
    std::list<int> ids{7};
    engine().Radio_GetButtons(nullptr, ids);
    engine().Radio_GetButtons("radio-never-used", ids);
    EXPECT_EQ(std::list<int>{7}, ids);
    EXPECT_EQ(-1, engine().Radio_GetSelected(nullptr));
    EXPECT_EQ(-1, engine().Radio_GetSelected("radio-never-used"));
    std::list<std::string> names;
    engine().Radio_GetGroups(names);
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), "radio-never-used")) << "readers register nothing";
}

} // namespace
