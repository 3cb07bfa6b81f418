// The widget base, GUI groups, toggle groups and the theme, without drawing:
// colour states and parts, hover tracking, alignment and snapping, the
// group's button behaviour, the toggle-group registries and the theme's
// fallbacks and options.

#include "core/EventIds.h"
#include "core/QuvOptions.h"
#include "gui/QuvGUIGroup.h"
#include "gui/QuvGUINode.h"
#include "gui/QuvGUIToggleGroup.h"
#include "gui/QuvTheme.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/StateSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A widget of three parts that records the colours it is told to show.
class PartWidget : public QuvGUINode
{
public:
    PartWidget()
    {
        _model = new osg::Group;
        setPartCount(3);
        for (int part = 0; part < 3; ++part)
            setPartColor(part, osg::Vec4f(0.1f * part, 0.2f, 0.3f, 1.0f), STATE_NORMAL);
        shown.clear();
    }
    int GetType() const override { return 13; }
    void applyColor(int part, const osg::Vec4f& rgba) override { shown[part] = rgba; }
    int getAlphaPart() const override { return 2; }

    std::map<int, osg::Vec4f> shown;

protected:
    ~PartWidget() override = default;
};

class NullHandler : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}
};

bool blendOn(QuvNode& node)
{
    const osg::StateSet* state = node.getModel()->getStateSet();
    return state && (state->getMode(GL_BLEND) & osg::StateAttribute::ON);
}

bool marked(QuvNode& node) { return node.getTransform()->getEventCallback() != nullptr; }

TEST(GUINode, UnsetStateColoursShowTheNormalColour)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    const osg::Vec4f normal(0.1f, 0.2f, 0.3f, 1.0f);
    EXPECT_EQ(osg::Vec4f(-1, -1, -1, 1), widget->getStoredPartColor(1, 10));
    EXPECT_EQ(normal, widget->getPartColor(1, 10));
    EXPECT_EQ(normal, widget->getPartColor(1, 9));
    widget->setHover(true);
    EXPECT_EQ(normal, widget->shown[1]);
    // Hover colour shows while hovered; disabling shows inactive (unset: normal).
    widget->SetColor(1.0f, 0.0f, 0.0f, "1", 10, 0);
    EXPECT_EQ(osg::Vec4f(1, 0, 0, 1), widget->shown[1]);
    widget->setEnabled(false);
    EXPECT_EQ(normal, widget->shown[1]);
    widget->SetColor(0.0f, 0.0f, 1.0f, "1", 9, 0);
    EXPECT_EQ(osg::Vec4f(0, 0, 1, 1), widget->shown[1]);
    widget->setEnabled(true);
    EXPECT_EQ(osg::Vec4f(1, 0, 0, 1), widget->shown[1]);
}

TEST(GUINode, PartNamesOutsideTheTableChangeNothing)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    for (const char* name : {"9", "", "x"})
    {
        widget->SetColor(1.0f, 1.0f, 1.0f, name, 0, 0);
        EXPECT_TRUE(widget->shown.empty()) << name;
    }
    float out[3] = {7, 7, 7};
    widget->GetColor(out, "9", 0, 0);
    widget->GetColor(out, nullptr, 0, 0);
    EXPECT_EQ(7.0f, out[0]);
    widget->GetColor(out, "2", 0, 0);
    EXPECT_FLOAT_EQ(0.2f, out[0]);
}

TEST(GUINode, HoverMarkerFollowsDistinctHoverColoursAndHandlers)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    EXPECT_FALSE(marked(*widget));
    widget->SetColor(0.5f, 0.5f, 0.5f, "1", 10, 0);
    EXPECT_TRUE(marked(*widget));
    // Equal to the normal colour: no longer needed.
    widget->SetColor(0.1f, 0.2f, 0.3f, "1", 10, 0);
    EXPECT_FALSE(marked(*widget));

    osg::ref_ptr<NullHandler> handler = new NullHandler;
    widget->addEventHandler(QUV_HOVER_EVENT, handler.get(), 0);
    EXPECT_TRUE(widget->getWantsHover());
    EXPECT_TRUE(marked(*widget));
    widget->SetColor(0.5f, 0.5f, 0.5f, "0", 10, 0);
    widget->removeEventHandler(QUV_HOVER_EVENT, handler.get());
    EXPECT_FALSE(widget->getWantsHover());
    EXPECT_TRUE(marked(*widget)) << "part 0 still has a distinct hover colour";
    widget->SetColor(0.0f, 0.2f, 0.3f, "0", 10, 0);
    // No part name: no colour, but tracking is looked at again.
    widget->SetColor(1.0f, 1.0f, 1.0f, nullptr, 10, 0);
    EXPECT_FALSE(marked(*widget));
}

TEST(GUINode, AlphaWithAndWithoutAPart)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    widget->SetAlpha(0.5f, "2", 0);
    EXPECT_FLOAT_EQ(0.5f, widget->shown[2].a());
    EXPECT_EQ(0u, widget->shown.count(0));
    EXPECT_FALSE(blendOn(*widget));
    EXPECT_FLOAT_EQ(0.5f, widget->GetAlpha(nullptr, 0)) << "part 2 is the alpha part";
    EXPECT_FLOAT_EQ(1.0f, widget->GetAlpha("0", 0));

    widget->SetAlpha(0.25f, nullptr, 0);
    EXPECT_TRUE(blendOn(*widget));
    for (int part = 0; part < 3; ++part)
    {
        EXPECT_FLOAT_EQ(0.25f, widget->shown[part].a()) << part;
        EXPECT_FLOAT_EQ(0.25f, widget->getStoredPartColor(part, 10).a()) << part;
    }
}

TEST(GUINode, SetEnabledToggles)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    widget->setEnabled(!widget->getEnabled());
    EXPECT_FALSE(widget->getEnabled());
    widget->Reset();
    EXPECT_TRUE(widget->getEnabled());
}

TEST(GUINode, AlignedRectangles)
{
    struct Case
    {
        int code;
        osg::Vec4f rect;
    };
    for (const Case& c : {Case{4, {-10, -5, 10, 5}}, Case{0, {0, -10, 20, 0}}, Case{8, {-20, 0, 0, 10}},
                          Case{12, {0, 0, 20, 10}}, Case{14, {-20, 0, 0, 10}}, Case{99, {-10, -5, 10, 5}}})
    {
        EXPECT_EQ(c.rect, QuvGUINode::computeAlignedRect(c.code, 10.0f, 5.0f)) << c.code;
        const osg::Vec3f offset = QuvGUINode::alignmentOffset(c.code, 10.0f, 5.0f);
        EXPECT_EQ(osg::Vec4f(offset.x() - 10, offset.y() - 5, offset.x() + 10, offset.y() + 5), c.rect) << c.code;
    }
}

TEST(GUINode, SnappingFollowsTheBoxFlag)
{
    osg::ref_ptr<PartWidget> widget = new PartWidget;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(2.5f, -2.5f, 0.25f));
    widget->snapToPixels(*vertices, 0, 0);
    EXPECT_EQ(osg::Vec3f(2.5f, -2.5f, 0.25f), (*vertices)[0]) << "no snapping without the flag";

    widget->getTransform()->setBoxTransform(QuvBoxTransform::ENABLED | QuvBoxTransform::ROOT_BOX |
                                            QuvBoxTransform::PIXEL_SNAP);
    ASSERT_TRUE(widget->getTransform()->getBoxState().pixelSnap);
    widget->snapToPixels(*vertices, 0, 0);
    EXPECT_EQ(osg::Vec3f(3.0f, -3.0f, 0.25f), (*vertices)[0]);
    (*vertices)[0].set(2.5f, -2.5f, 0.25f);
    widget->snapToPixelCenters(*vertices, 0, 1);
    EXPECT_EQ(osg::Vec3f(3.5f, -2.5f, 0.25f), (*vertices)[0]);
}

// ---- GUI groups ---------------------------------------------------------------------

TEST(GUIGroup, ButtonOneIsAPushButton)
{
    osg::ref_ptr<QuvGUIGroup> group = new QuvGUIGroup;
    EXPECT_EQ(17, group->GetType());
    struct Case
    {
        int type;
        int button;
        bool focused;
        bool consumed;
        int focusAction;
    };
    for (const Case& c : {Case{QuvGUIInput::PRESS, 1, false, true, QuvGUIInput::TAKE_FOCUS},
                          Case{QuvGUIInput::RELEASE, 1, true, true, QuvGUIInput::GIVE_UP_FOCUS},
                          Case{QuvGUIInput::RELEASE, 1, false, false, QuvGUIInput::KEEP_FOCUS},
                          Case{QuvGUIInput::PRESS, 3, false, false, QuvGUIInput::KEEP_FOCUS},
                          Case{QuvGUIInput::KEY_DOWN, 1, true, false, QuvGUIInput::KEEP_FOCUS}})
    {
        group->setFocus(c.focused);
        QuvGUIInput input;
        input.type = c.type;
        input.button = c.button;
        EXPECT_EQ(c.consumed, group->handleInput(input)) << c.type << " " << c.button;
        EXPECT_EQ(c.focusAction, input.focusAction) << c.type << " " << c.button;
        EXPECT_EQ(c.consumed ? QuvGUIInput::SEND_BUTTON_EVENT : 0, input.flags);
    }
}

TEST(GUIGroup, ChildrenOnceAndNoCycles)
{
    osg::ref_ptr<QuvGUIGroup> group = new QuvGUIGroup;
    osg::ref_ptr<osg::Group> child = new osg::Group;
    group->AddChildNode(child.get(), nullptr);
    group->AddChildNode(child.get(), nullptr);
    EXPECT_EQ(1u, group->getGroupTransform()->getNumChildren());
    osg::ref_ptr<osg::Group> above = new osg::Group;
    above->addChild(group->getTransform());
    group->getTransform()->addChild(group->getGroupTransform());
    quvtest::NotifyCapture log;
    group->AddChildNode(above.get(), nullptr);
    EXPECT_TRUE(log.hasLine("** ERROR: Recursive subgraph detected, cannot add node to parent"));
    EXPECT_EQ(1u, group->getGroupTransform()->getNumChildren());
    group->RemoveChildNode(child.get());
    EXPECT_EQ(0u, group->getGroupTransform()->getNumChildren());
}

// ---- Toggle groups ---------------------------------------------------------------------

class Member : public QuvGUIToggleGroup
{
public:
    explicit Member(int id) : id(id) {}
    void setSelected(bool on) override { selected = on; }
    int getOwnerId() const override { return id; }
    int id;
    bool selected = false;
};

TEST(ToggleGroup, IdsAndSelectionRules)
{
    // The counter is process-wide: this test owns the first names.
    EXPECT_EQ(25, QuvGUIToggleGroup::groupIdForName("a"));
    EXPECT_EQ(26, QuvGUIToggleGroup::groupIdForName("b"));
    EXPECT_EQ(25, QuvGUIToggleGroup::groupIdForName("a"));
    EXPECT_EQ(-1, QuvGUIToggleGroup::findGroupId("unknown"));

    Member first(1), second(2), third(3);
    for (Member* m : {&first, &second, &third})
        m->setGroup("a");
    EXPECT_TRUE(first.selected);
    EXPECT_TRUE(first.getDefaultSelected());
    EXPECT_FALSE(second.selected || second.getDefaultSelected());
    third.select(true);
    EXPECT_FALSE(first.selected);
    EXPECT_TRUE(third.selected);
    EXPECT_EQ(&third, QuvGUIToggleGroup::selection(25));

    // select(false) clears the selection whoever holds it.
    second.select(false);
    EXPECT_EQ(nullptr, QuvGUIToggleGroup::selection(25));
    EXPECT_TRUE(third.selected);

    // The selected member leaves: no selection; a later joiner is not selected.
    third.select(true);
    third.setGroup(nullptr);
    EXPECT_EQ(nullptr, QuvGUIToggleGroup::selection(25));
    Member late(4);
    late.setGroup("a");
    EXPECT_FALSE(late.selected);
    EXPECT_EQ(3u, QuvGUIToggleGroup::members(25).size());
}

TEST(ToggleGroup, DestroyedMemberWithoutGroupLeavesNoSelection)
{
    auto member = std::make_unique<Member>(7);
    member->select(true);
    EXPECT_EQ(member.get(), QuvGUIToggleGroup::selection(-1));
    member.reset();
    EXPECT_EQ(nullptr, QuvGUIToggleGroup::selection(-1));
}

// ---- Theme -----------------------------------------------------------------------------

struct ThemeDeleter
{
    osg::ref_ptr<QuvTheme> theme = new QuvTheme;
    QuvTheme* operator->() { return theme.get(); }
};

osg::Vec4f colour(const QuvTheme& theme, int index)
{
    float rgba[4];
    theme.getColor(index, rgba);
    return osg::Vec4f(rgba[0], rgba[1], rgba[2], rgba[3]);
}

TEST(Theme, Fallbacks)
{
    ThemeDeleter t;
    const osg::Vec4f back(0.95f, 0.95f, 0.95f, 1.0f);
    EXPECT_EQ(back, t->getHoverBackColor()) << "activeBack";
    t->setActiveBackColor(-1, 0, 0, 1);
    EXPECT_EQ(back, t->getHoverBackColor());

    t->setColor(5, -1, 0, 0, 0);
    EXPECT_EQ(back, colour(*t.theme, 5));
    EXPECT_EQ(osg::Vec4f(0.7f, 0.7f, 0.7f, 1.0f), colour(*t.theme, 14)) << "inactiveHighBack is set";
    t->setColor(14, -1, 0, 0, 0);
    EXPECT_EQ(back, colour(*t.theme, 14));
    EXPECT_EQ(back, t->getHoverHighBackColor());

    // Base colours have no fallback.
    t->setColor(0, -1, 0, 0, 1);
    EXPECT_EQ(osg::Vec4f(-1, 0, 0, 1), colour(*t.theme, 0));

    for (int index : {17, -1})
    {
        t->setColor(index, 1, 1, 1, 1);
        EXPECT_EQ(osg::Vec4f(0, 0, 0, 0), colour(*t.theme, index)) << index;
    }
    // A copy has the colours and a fresh count.
    osg::ref_ptr<QuvTheme> copy = new QuvTheme(*t.theme);
    EXPECT_EQ(osg::Vec4f(-1, 0, 0, 1), colour(*copy, 0));
    EXPECT_EQ(1, copy->referenceCount());
}

TEST(Theme, Options)
{
    QuvOptions options;
    struct Case
    {
        const char* key;
        const char* value;
        int index;
        osg::Vec4f expected;
    };
    const osg::Vec4f text(0.27f, 0.27f, 0.27f, 1.0f);
    const std::vector<Case> cases = {
        {"quv.theme.border", "(1, 0, 0, 1)", 0, {1, 0, 0, 1}},
        {"quv.theme.text", "0.5 0.5 0.5", 1, text},
        {"quv.theme.back", "[0.1,\t0.2, 0.3, 0.4] 9 9", 2, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"quv.theme.highText", "a b c d", 6, {1, 1, 1, 1}},
    };
    for (const Case& c : cases)
        options.set(c.key, c.value);
    options.set("quv.theme.hoverText", "0 1 0 1");
    ThemeDeleter t;
    t->setFromOptions(&options);
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, colour(*t.theme, c.index)) << c.key;
    EXPECT_EQ(osg::Vec4f(0, 1, 0, 1), t->getHoverTextColor());
}

} // namespace
