// Drop lists without a window: the item rules for the selection, the box and
// its arrow, the popup opening with the focus, picks by pointer and keys
// with their LIST_EVENTs, the shown text cut by whole characters, and the
// item-list members of the facade on a tab group.

#include "core/EventIds.h"
#include "gui/QuvDropList.h"
#include "gui/QuvTabGroup.h"
#include "gui/ShortenText.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::engine;

class Selections : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == LIST_EVENT)
            heard.push_back({*event.getValue<int>("oldSel"), *event.getValue<int>("newSel")});
    }
    std::vector<std::pair<int, int>> heard;
};

// Hands the record over and applies the focus action as the GUI handler does.
QuvGUIInput handle(QuvGUINode& widget, int type, int keyOrButton, osg::Drawable* hit = nullptr)
{
    QuvGUIInput input;
    input.type = type;
    if (type == QuvGUIInput::PRESS || type == QuvGUIInput::RELEASE)
        input.button = keyOrButton;
    else
        input.key = keyOrButton;
    input.hitDrawable = hit;
    widget.handleInput(input);
    if (input.focusAction == QuvGUIInput::TAKE_FOCUS)
        widget.setFocus(true);
    else if (input.focusAction == QuvGUIInput::GIVE_UP_FOCUS)
        widget.setFocus(false);
    return input;
}

std::string shown(const QuvDropList& list) { return list.getShownText()->getText().createUTF8EncodedString(); }

osg::ref_ptr<QuvDropList> abc()
{
    osg::ref_ptr<QuvDropList> list = new QuvDropList;
    for (const char* text : {"a", "b", "c"})
        list->insertItem(-1, text);
    return list;
}

TEST(DropList, InsertsAndDeletesKeepTheSelectedItem)
{
    engine();
    osg::ref_ptr<QuvDropList> list = abc();
    EXPECT_EQ(12, list->GetType());
    EXPECT_EQ(0, list->getSelection());
    EXPECT_EQ("a", shown(*list));
    list->insertItem(0, "z");
    EXPECT_EQ(1, list->getSelection()) << "a stays selected";
    list->setSelection(2);
    list->deleteItem(0);
    EXPECT_STREQ("b", list->getItemText(list->getSelection())) << "deleting before the selection";
    list->deleteItem(list->getSelection());
    EXPECT_EQ(0, list->getSelection()) << "deleting the selection selects 0";
    list->setSelection(list->getNumItems());
    EXPECT_EQ(0, list->getSelection());
    list->deleteItem(7);
    EXPECT_EQ(2, list->getNumItems());
    EXPECT_EQ(nullptr, list->getItemText(2));
}

TEST(DropList, TheArrowSitsNearTheRightEdge)
{
    engine();
    osg::ref_ptr<QuvDropList> list = new QuvDropList;
    const osg::Vec3Array& v = *list->getBoxVertices();
    EXPECT_EQ(osg::Vec3f(133.0f, -5.0f, 0.0f), v[8]);
    EXPECT_EQ(osg::Vec3f(141.0f, 3.0f, 0.0f), v[9]);
    EXPECT_EQ(osg::Vec3f(125.0f, 3.0f, 0.0f), v[10]);
    EXPECT_EQ(osg::Vec3f(-150.0f, 20.0f, 0.0f), v[0]);
}

TEST(DropList, ClicksAndDragsPickItemsAndClose)
{
    engine();
    osg::ref_ptr<QuvDropList> list = abc();
    osg::ref_ptr<Selections> events = new Selections;
    list->addEventHandler(LIST_EVENT, events.get(), 0);
    osg::Drawable* box = list->getBoxGeometry();

    // A press on the box opens the popup; a release on the box leaves it open.
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, handle(*list, QuvGUIInput::PRESS, 1, box).flags);
    EXPECT_TRUE(list->isOpen());
    EXPECT_EQ(0, list->getHighlight());
    EXPECT_EQ(3u, list->getItemsGeode()->getNumDrawables());
    EXPECT_EQ(2u, list->getPopupGeode()->getNumParents() + list->getItemsGeode()->getNumParents());
    handle(*list, QuvGUIInput::RELEASE, 1, box);
    EXPECT_TRUE(list->isOpen());
    // A click on c selects it and closes.
    handle(*list, QuvGUIInput::PRESS, 1, list->getOption(2).pickQuad.get());
    const QuvGUIInput closed = handle(*list, QuvGUIInput::RELEASE, 1, list->getOption(2).pickQuad.get());
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT, closed.flags);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ("c", shown(*list));

    // Press on the box, drag onto b, release: one gesture.
    handle(*list, QuvGUIInput::PRESS, 1, box);
    handle(*list, QuvGUIInput::MOVE, 0, list->getOption(1).pickQuad.get());
    EXPECT_EQ(1, list->getHighlight());
    handle(*list, QuvGUIInput::RELEASE, 1, list->getOption(1).pickQuad.get());
    EXPECT_FALSE(list->isOpen());

    // A click on the selected item closes without an event.
    handle(*list, QuvGUIInput::PRESS, 1, box);
    handle(*list, QuvGUIInput::RELEASE, 1, box);
    handle(*list, QuvGUIInput::PRESS, 1, list->getOption(1).pickQuad.get());
    handle(*list, QuvGUIInput::RELEASE, 1, list->getOption(1).pickQuad.get());
    EXPECT_FALSE(list->isOpen());

    // A press outside closes and goes on.
    handle(*list, QuvGUIInput::PRESS, 1, box);
    const QuvGUIInput outside = handle(*list, QuvGUIInput::PRESS, 1);
    EXPECT_EQ(QuvGUIInput::SEND_BUTTON_EVENT | QuvGUIInput::PASS_PRESS_ON, outside.flags);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}), events->heard);
    list->removeEventHandler(LIST_EVENT, events.get());
}

TEST(DropList, KeysMoveTheHighlightAndReturnCommitsIt)
{
    engine();
    osg::ref_ptr<QuvDropList> list = abc();
    osg::ref_ptr<Selections> events = new Selections;
    list->addEventHandler(LIST_EVENT, events.get(), 0);
    handle(*list, QuvGUIInput::PRESS, 1, list->getShownText());
    handle(*list, QuvGUIInput::RELEASE, 1, list->getShownText());
    for (int i = 0; i < 3; ++i)
        handle(*list, QuvGUIInput::KEY_DOWN, 65364); // Down, past the end too
    EXPECT_EQ(2, list->getHighlight());
    handle(*list, QuvGUIInput::KEY_DOWN, 65362); // Up
    handle(*list, QuvGUIInput::KEY_DOWN, 65364);
    handle(*list, QuvGUIInput::KEY_UP, 65293); // Return
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}}), events->heard);
    // Escape closes without a change.
    handle(*list, QuvGUIInput::PRESS, 1, list->getShownText());
    handle(*list, QuvGUIInput::KEY_DOWN, 65361); // Left
    EXPECT_EQ(QuvGUIInput::GIVE_UP_FOCUS, handle(*list, QuvGUIInput::KEY_UP, 65307).focusAction);
    EXPECT_EQ(2, list->getSelection());
    EXPECT_EQ(1u, events->heard.size());
    list->removeEventHandler(LIST_EVENT, events.get());
}

TEST(DropList, OverflowWidensOrCutsTheShownTextByWholeCharacters)
{
    engine();
    const std::string wide = "an item far wider than the box of three hundred";
    osg::ref_ptr<QuvDropList> list = new QuvDropList;
    list->insertItem(-1, "a");
    list->insertItem(-1, wide.c_str());
    EXPECT_GT(list->getHalfWidth(), 150.0f) << "grown to the widest item";

    std::string accents;
    for (int i = 0; i < 40; ++i)
        accents += "\xc3\xa9";
    list->SetEncoding(2);
    list->insertItem(0, accents.c_str());
    list->setSelection(0);
    list->SetTextOverflow(12, nullptr);
    const std::string cut = shown(*list);
    ASSERT_LT(cut.size(), accents.size());
    EXPECT_EQ(0u, cut.size() % 2) << "whole characters";
    EXPECT_EQ(accents.substr(0, cut.size()), cut);
    EXPECT_EQ(accents, list->getItemText(0));
    EXPECT_LE(textWidth(list->getShownText()), 300.0f - 30.0f - 15.0f);
}

TEST(DropList, FacadeItemMembersReachTabGroupsToo)
{
    Quv& quv = engine();
    const int tabs = quv.AddTabGroup(0, -1);
    ASSERT_GE(tabs, 0);
    quv.DropList_InsertItem(tabs, -1, "x");
    quv.DropList_InsertItem(tabs, -1, "y");
    quv.DropList_SetSelection(tabs, 1);
    EXPECT_EQ(2, quv.DropList_GetNumItems(tabs));
    EXPECT_EQ(1, quv.DropList_GetSelection(tabs));
    EXPECT_STREQ("y", quv.DropList_GetItemText(tabs, 1));
    quv.DropList_DeleteItem(tabs, 0);
    EXPECT_EQ(0, quv.DropList_GetSelection(tabs));
    const int list = quv.AddDropList(0, -1);
    ASSERT_GE(list, 0);
    quv.DropList_InsertItem(list, -1, "q");
    EXPECT_STREQ("q", quv.DropList_GetItemText(list, 0));
    EXPECT_EQ(nullptr, quv.DropList_GetItemText(-5, 0));
}

} // namespace
