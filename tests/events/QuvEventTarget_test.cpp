#include "events/QuvEventTarget.h"

#include "core/EventIds.h"
#include "tests/events/EventTestHandlers.h"

#include <gtest/gtest.h>

using eventtest::HubTest;
using eventtest::Log;
using eventtest::RecordingCallback;
using eventtest::RecordingHandler;

namespace {

// A target that can tell whether its table was ever made.
class ProbeTarget : public QuvEventTarget
{
public:
    bool hasTable() const { return _eventHandlers != nullptr; }
};

class EventTargetTest : public HubTest
{
protected:
    osg::ref_ptr<RecordingHandler> handler(const std::string& label,
                                           RecordingHandler::Action action = {})
    {
        return new RecordingHandler(&log, label, std::move(action));
    }

    ProbeTarget target;
};

struct FlagCase
{
    const char* name;
    unsigned flags;
    bool objectStops;
    Log expected;
};

const FlagCase kFlagCases[] = {
    {"flag 1: object first, then the hub", 1, false, {"object", "hub"}},
    {"flag 1: stop set by the object keeps the hub's from running", 1, true, {"object"}},
    {"flag 0: the object's only", 0, false, {"object"}},
    {"bits other than 1 are not read", 2 | 4 | 0x100, false, {"object"}},
};

TEST_F(EventTargetTest, FlagsDecideWhetherTheHubFollows)
{
    for (const FlagCase& c : kFlagCases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        ProbeTarget button;
        auto own = handler("object", [&c](const quv::Event& e) {
            if (c.objectStops)
                e.setStop();
        });
        auto global = handler("hub");
        button.addEventHandler(BUTTON_EVENT, own.get(), 0);
        hub().addHandler(BUTTON_EVENT, global.get(), -100);
        button.sendEvent(quv::Event(BUTTON_EVENT), c.flags);
        EXPECT_EQ(log, c.expected);
        hub().clearHandlers();
    }
}

TEST_F(EventTargetTest, OwnHandlersFollowTheHubsOrderingRules)
{
    auto first5 = handler("first 5");
    auto minus5 = handler("-5");
    auto second5 = handler("second 5");
    target.addEventHandler(ASYNC_EVENT, first5.get(), 5);
    target.addEventHandler(ASYNC_EVENT, minus5.get(), -5);
    target.addEventHandler(ASYNC_EVENT, second5.get(), 5);
    target.addEventHandler(ASYNC_EVENT, first5.get(), -10);
    target.sendEvent(quv::Event(ASYNC_EVENT), 0);
    EXPECT_EQ(log, Log({"-5", "first 5", "second 5"}));
    EXPECT_FALSE(hub().eventRegistered(ASYNC_EVENT));
}

TEST_F(EventTargetTest, EventOfAnotherIdReachesNoOwnHandler)
{
    auto own = handler("object");
    target.addEventHandler(BUTTON_EVENT, own.get(), 0);
    target.sendEvent(quv::Event(SLIDER_EVENT), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTargetTest, RemovingTheOnlyHandlerUnregistersAtOnce)
{
    auto own = handler("object");
    target.addEventHandler(BUTTON_EVENT, own.get(), 0);
    EXPECT_TRUE(target.getEventRegistered(BUTTON_EVENT));
    EXPECT_FALSE(target.getEventRegistered(SLIDER_EVENT));
    EXPECT_EQ(own->referenceCount(), 2);

    target.removeEventHandler(BUTTON_EVENT, own.get());
    EXPECT_FALSE(target.getEventRegistered(BUTTON_EVENT));
    EXPECT_EQ(own->referenceCount(), 1);
    target.sendEvent(quv::Event(BUTTON_EVENT), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTargetTest, UnknownIdsHandlersAndNullAreIgnored)
{
    auto own = handler("object");
    target.removeEventHandler(BUTTON_EVENT, own.get());
    target.addEventHandler(BUTTON_EVENT, nullptr, 0);
    EXPECT_FALSE(target.hasTable());

    target.addEventHandler(BUTTON_EVENT, own.get(), 0);
    target.removeEventHandler(SLIDER_EVENT, own.get());
    target.removeEventHandler(BUTTON_EVENT, nullptr);
    target.removeEventHandler(BUTTON_EVENT, handler("absent").get());
    EXPECT_TRUE(target.getEventRegistered(BUTTON_EVENT));
}

TEST_F(EventTargetTest, TargetWithoutHandlersMakesNothingAndStillPassesOn)
{
    auto global = handler("hub");
    hub().addHandler(ASYNC_EVENT, global.get(), 0);
    target.sendEvent(quv::Event(ASYNC_EVENT), 1);
    target.sendEvent(quv::Event(ASYNC_EVENT), 0);
    EXPECT_FALSE(target.hasTable());
    EXPECT_FALSE(target.getEventRegistered(ASYNC_EVENT));
    EXPECT_EQ(log, Log({"hub"}));
}

TEST_F(EventTargetTest, HandlerRemovingItselfStaysUntilTheDeliveryEnds)
{
    bool registeredDuring = false;
    osg::ref_ptr<RecordingHandler> own;
    own = handler("object", [&](const quv::Event&) {
        target.removeEventHandler(QUV_HOVER_EVENT, own.get());
        registeredDuring = target.getEventRegistered(QUV_HOVER_EVENT);
    });
    target.addEventHandler(QUV_HOVER_EVENT, own.get(), 0);
    target.sendEvent(quv::Event(QUV_HOVER_EVENT), 0);
    EXPECT_TRUE(registeredDuring);
    EXPECT_FALSE(target.getEventRegistered(QUV_HOVER_EVENT));
    EXPECT_EQ(own->referenceCount(), 1);

    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());
    target.sendEvent(quv::Event(QUV_HOVER_EVENT), 0);
    EXPECT_TRUE(callback->calls.empty());
}

TEST_F(EventTargetTest, CallbackSeesTheObjectsListAsASingleTarget)
{
    auto own = handler("object");
    auto global = handler("hub");
    target.addEventHandler(TEXTBOX_EVENT, own.get(), 0);
    hub().addHandler(TEXTBOX_EVENT, global.get(), 0);
    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());

    target.sendEvent(quv::Event(TEXTBOX_EVENT), 1);
    ASSERT_EQ(callback->calls.size(), 2u);
    EXPECT_EQ(callback->calls[0].kind, QuvEventManager::Callback::KIND_TARGET);
    auto* list = dynamic_cast<QuvEventClassList*>(callback->calls[0].target);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numEntries(), 1u);
    EXPECT_EQ(callback->calls[1].kind, QuvEventManager::Callback::KIND_LIST);
    EXPECT_NE(callback->calls[1].target, callback->calls[0].target);
    EXPECT_EQ(log, Log({"object", "hub"}));
}

TEST_F(EventTargetTest, DestroyingTheTargetReleasesItsHandlers)
{
    auto own = handler("object");
    {
        QuvEventTarget local;
        local.addEventHandler(BUTTON_EVENT, own.get(), 0);
        local.addEventHandler(SLIDER_EVENT, own.get(), 0);
        EXPECT_EQ(own->referenceCount(), 3);
    }
    EXPECT_EQ(own->referenceCount(), 1);
}

TEST_F(EventTargetTest, CopyStartsWithoutHandlers)
{
    auto own = handler("object");
    target.addEventHandler(BUTTON_EVENT, own.get(), 0);
    {
        ProbeTarget copy(target);
        EXPECT_FALSE(copy.hasTable());
        copy.sendEvent(quv::Event(BUTTON_EVENT), 0);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_TRUE(target.getEventRegistered(BUTTON_EVENT));
    target.sendEvent(quv::Event(BUTTON_EVENT), 0);
    EXPECT_EQ(log, Log({"object"}));
}

TEST_F(EventTargetTest, AssignmentDropsTheTargetsHandlersAndCopiesNone)
{
    auto own = handler("source's");
    auto theirs = handler("target's");
    target.addEventHandler(BUTTON_EVENT, own.get(), 0);
    ProbeTarget assigned;
    assigned.addEventHandler(BUTTON_EVENT, theirs.get(), 0);

    assigned = target;
    EXPECT_FALSE(assigned.hasTable());
    EXPECT_EQ(theirs->referenceCount(), 1);
    EXPECT_EQ(own->referenceCount(), 2);

    target = static_cast<const ProbeTarget&>(target);
    EXPECT_TRUE(target.getEventRegistered(BUTTON_EVENT));
}

} // namespace
