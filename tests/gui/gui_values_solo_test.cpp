// Sliders and progress bars without a window: sizes and the split, positions
// set by script, the pointer rules as the GUI handler drives them (clicks,
// drags, Escape) with their SLIDER_EVENTs, and a travel without length.

#include "core/EventIds.h"
#include "gui/QuvProgressBar.h"
#include "gui/QuvSlider.h"
#include "gui/ShortenText.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using quvtest::engine;

// Records the "pos" of the SLIDER_EVENTs a widget sends to its own handlers.
class SliderEvents : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == SLIDER_EVENT)
            if (const float* pos = event.getValue<float>("pos"))
                positions.push_back(*pos);
    }
    std::vector<float> positions;
};

// Input as the GUI handler hands it over, focus included.
QuvGUIInput input(int type, float x, float y, osg::Drawable* hit = nullptr)
{
    QuvGUIInput record;
    record.type = type;
    record.button = 1;
    record.x = x;
    record.y = y;
    record.hitDrawable = hit;
    return record;
}

bool handle(QuvGUINode& widget, QuvGUIInput record)
{
    const bool consumed = widget.handleInput(record);
    if (record.focusAction == QuvGUIInput::TAKE_FOCUS)
        widget.setFocus(true);
    else if (record.focusAction == QuvGUIInput::GIVE_UP_FOCUS)
        widget.setFocus(false);
    return consumed;
}

QuvGUIInput escape()
{
    QuvGUIInput record;
    record.type = QuvGUIInput::KEY_DOWN;
    record.key = 65307;
    return record;
}

float tickCentre(const QuvSlider& slider) { return static_cast<float>(slider.getTickTransform()->getPosition().x()); }

TEST(Slider, SizesMarginAndPositionsPlaceTheTickAndTheSplit)
{
    engine();
    osg::ref_ptr<QuvSlider> slider = new QuvSlider;
    EXPECT_EQ(7, slider->GetType());
    EXPECT_EQ(0.0f, slider->getTickPos());
    EXPECT_FLOAT_EQ(0.05f, slider->getMargin());
    EXPECT_EQ(osg::Vec3f(-160.0f, 20.0f, 0.0f), (*slider->getBarVertices())[0]);
    EXPECT_EQ(40, slider->GetFontSize());
    struct Case
    {
        float set, position, centre;
    };
    for (const Case& c : {Case{0.0f, 0.0f, -144.0f}, Case{0.5f, 0.5f, 0.0f}, Case{1.0f, 1.0f, 144.0f},
                          Case{1.7f, 1.0f, 144.0f}, Case{-3.0f, 0.0f, -144.0f}})
    {
        slider->setTickPos(c.set);
        EXPECT_EQ(c.position, slider->getTickPos()) << c.set;
        EXPECT_FLOAT_EQ(c.centre, tickCentre(*slider)) << c.set;
        EXPECT_FLOAT_EQ(c.centre, slider->getSplit()) << c.set;
    }
    // A font size scales the whole slider by the tick height; 0 brings the sizes back.
    slider->SetFontSize(20);
    EXPECT_EQ(20, slider->GetFontSize());
    EXPECT_EQ(osg::Vec3f(80.0f, -10.0f, 0.0f), (*slider->getBarVertices())[2]);
    slider->SetFontSize(0);
    slider->SetScale(200.0f, 10.0f, 1.0f, 13);
    EXPECT_EQ(osg::Vec3f(100.0f, -5.0f, 0.0f), (*slider->getBarVertices())[2]);
    // Margin 0.5 pins the tick at the centre.
    slider->setMargin(0.7f);
    EXPECT_FLOAT_EQ(0.5f, slider->getMargin());
    for (float position : {0.0f, 0.3f, 1.0f})
    {
        slider->setTickPos(position);
        EXPECT_FLOAT_EQ(0.0f, tickCentre(*slider));
    }
}

TEST(Slider, ClicksOnTheBarMoveTheTickAndDragsFollowThePointer)
{
    engine();
    osg::ref_ptr<QuvSlider> slider = new QuvSlider;
    osg::ref_ptr<SliderEvents> events = new SliderEvents;
    slider->addEventHandler(SLIDER_EVENT, events.get(), 0);

    // A click at the bar centre: 0.5 with one event; again there: nothing.
    EXPECT_TRUE(handle(*slider, input(QuvGUIInput::PRESS, 0.0f, 3.0f, slider->getEmptyGeometry())));
    EXPECT_TRUE(handle(*slider, input(QuvGUIInput::RELEASE, 0.0f, 3.0f)));
    EXPECT_TRUE(handle(*slider, input(QuvGUIInput::PRESS, 0.0f, 3.0f, slider->getFillGeometry())));
    handle(*slider, input(QuvGUIInput::RELEASE, 0.0f, 3.0f));
    EXPECT_EQ(std::vector<float>{0.5f}, events->positions);
    EXPECT_FALSE(handle(*slider, input(QuvGUIInput::PRESS, 0.0f, 0.0f, new osg::Geometry))) << "neither bar nor tick";

    // Grabbed 10 pixels right of its centre, the tick does not jump, then follows.
    QuvGUIInput grab = input(QuvGUIInput::PRESS, 10.0f, 5.0f, slider->getTickGeometry());
    slider->handleInput(grab);
    slider->setFocus(true);
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, grab.flags);
    EXPECT_TRUE(slider->getDragging());
    EXPECT_EQ(0.5f, slider->getTickPos());
    handle(*slider, input(QuvGUIInput::MOVE, 10.0f + 72.0f, 0.0f));
    EXPECT_FLOAT_EQ(0.75f, slider->getTickPos());
    handle(*slider, input(QuvGUIInput::MOVE, 10.0f + 144.0f, 9.0f));
    EXPECT_FLOAT_EQ(1.0f, slider->getTickPos());
    // Escape puts it back with one event and ends the drag.
    QuvGUIInput key = escape();
    EXPECT_TRUE(slider->handleInput(key));
    EXPECT_EQ(QuvGUIInput::GIVE_UP_FOCUS, key.focusAction);
    EXPECT_FALSE(slider->getDragging());
    EXPECT_EQ((std::vector<float>{0.5f, 0.75f, 1.0f, 0.5f}), events->positions);
    slider->removeEventHandler(SLIDER_EVENT, events.get());
}

TEST(Slider, TravelWithoutLengthKeepsThePositionAndSendsNothing)
{
    engine();
    osg::ref_ptr<QuvSlider> slider = new QuvSlider;
    osg::ref_ptr<SliderEvents> events = new SliderEvents;
    slider->addEventHandler(SLIDER_EVENT, events.get(), 0);
    slider->setMargin(0.5f);
    slider->setTickPos(0.25f);
    handle(*slider, input(QuvGUIInput::PRESS, 50.0f, 0.0f, slider->getFillGeometry()));
    handle(*slider, input(QuvGUIInput::RELEASE, 50.0f, 0.0f));
    handle(*slider, input(QuvGUIInput::PRESS, 0.0f, 0.0f, slider->getTickGeometry()));
    handle(*slider, input(QuvGUIInput::MOVE, -80.0f, 0.0f));
    handle(*slider, input(QuvGUIInput::RELEASE, -80.0f, 0.0f));
    EXPECT_EQ(0.25f, slider->getTickPos());
    EXPECT_FALSE(std::isnan(tickCentre(*slider)));
    EXPECT_TRUE(events->positions.empty());
    slider->removeEventHandler(SLIDER_EVENT, events.get());
}

TEST(ProgressBar, SizesOverflowAndTheSplit)
{
    engine();
    osg::ref_ptr<QuvProgressBar> bar = new QuvProgressBar("Loading");
    EXPECT_EQ(10, bar->GetType());
    EXPECT_FLOAT_EQ(20.0f, bar->getHalfHeight());
    EXPECT_FLOAT_EQ(150.0f, bar->getHalfWidth());
    EXPECT_EQ(1, bar->GetTextOverflow(nullptr));
    EXPECT_FLOAT_EQ(30.0f, bar->getFillLabel()->getCharacterHeight());
    EXPECT_FLOAT_EQ(1.0f, bar->getLength());
    bar->setProgress(0.25f);
    EXPECT_FLOAT_EQ(-75.0f, bar->getSplit());
    EXPECT_EQ(osg::Vec3f(-75.0f, 20.0f, 0.0f), (*bar->getBarVertices())[2]);
    EXPECT_EQ(osg::Vec3f(-75.0f, -20.0f, 0.0f), (*bar->getBarVertices())[4]);
    bar->setProgress(4.0f);
    EXPECT_EQ(1.0f, bar->getProgress());

    // A label wider than 280 pixels shrinks; a font size switches to growing.
    const std::string longLabel = "A label far too long for a bar of three hundred pixels";
    bar->SetText(longLabel.c_str());
    EXPECT_FLOAT_EQ(150.0f, bar->getHalfWidth());
    EXPECT_LT(bar->getFillLabel()->getCharacterHeight(), 30.0f);
    EXPECT_NEAR(280.0f, textWidth(bar->getFillLabel()), 1.0f);
    bar->SetFontSize(24);
    EXPECT_EQ(0, bar->GetTextOverflow(nullptr));
    EXPECT_FLOAT_EQ(16.0f, bar->getHalfHeight());
    EXPECT_FLOAT_EQ((textWidth(bar->getFillLabel()) + 16.0f) / 2.0f, bar->getHalfWidth());
    EXPECT_GT(bar->getHalfWidth(), 120.0f);

    bar->SetAlignment(10, "3");
    EXPECT_EQ(10, bar->GetAlignment("3"));
    EXPECT_EQ(0, bar->GetAlignment("1"));
}

TEST(ProgressBar, PressDragAndEscapeSetTheValueWithEvents)
{
    engine();
    osg::ref_ptr<QuvProgressBar> bar = new QuvProgressBar("Loading");
    osg::ref_ptr<SliderEvents> events = new SliderEvents;
    bar->addEventHandler(SLIDER_EVENT, events.get(), 0);
    QuvGUIInput press = input(QuvGUIInput::PRESS, 75.0f, 2.0f, bar->getBarGeometry());
    EXPECT_TRUE(bar->handleInput(press));
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, press.flags);
    bar->setFocus(true);
    EXPECT_FLOAT_EQ(0.75f, bar->getProgress());
    handle(*bar, input(QuvGUIInput::MOVE, -200.0f, 0.0f));
    handle(*bar, input(QuvGUIInput::RELEASE, -200.0f, 0.0f));
    EXPECT_EQ((std::vector<float>{0.75f, 0.0f}), events->positions);

    // Press at the middle, drag right, Escape: back to the value before the press.
    handle(*bar, input(QuvGUIInput::PRESS, 0.0f, 0.0f, bar->getEmptyLabel()));
    handle(*bar, input(QuvGUIInput::MOVE, 100.0f, 0.0f));
    events->positions.clear();
    EXPECT_TRUE(handle(*bar, escape()));
    EXPECT_EQ(0.0f, bar->getProgress());
    EXPECT_EQ(std::vector<float>{0.0f}, events->positions);
    EXPECT_FALSE(bar->getFocus());
    bar->removeEventHandler(SLIDER_EVENT, events.get());
}

TEST(ProgressBar, ScaledToNothingKeepsItsValueAndSendsNothing)
{
    engine();
    osg::ref_ptr<QuvProgressBar> bar = new QuvProgressBar("Loading");
    osg::ref_ptr<SliderEvents> events = new SliderEvents;
    bar->addEventHandler(SLIDER_EVENT, events.get(), 0);
    bar->setProgress(0.4f);
    bar->SetScale(0.0f, 0.0f, 0.0f, 0);
    handle(*bar, input(QuvGUIInput::PRESS, 75.0f, 0.0f, bar->getBarGeometry()));
    handle(*bar, input(QuvGUIInput::MOVE, -30.0f, 0.0f));
    handle(*bar, input(QuvGUIInput::RELEASE, -30.0f, 0.0f));
    EXPECT_EQ(0.4f, bar->getProgress());
    EXPECT_FALSE(std::isnan(bar->getSplit()));
    EXPECT_TRUE(events->positions.empty());
    bar->removeEventHandler(SLIDER_EVENT, events.get());
}

} // namespace
