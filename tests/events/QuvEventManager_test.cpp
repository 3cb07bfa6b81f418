#include "events/QuvEventManager.h"

#include "core/EventIds.h"
#include "tests/events/EventTestHandlers.h"

#include <gtest/gtest.h>

#include <cstring>

using eventtest::HubTest;
using eventtest::Log;
using eventtest::RecordingCallback;
using eventtest::RecordingHandler;

namespace {

class EventManagerTest : public HubTest
{
protected:
    osg::ref_ptr<RecordingHandler> handler(const std::string& label,
                                           RecordingHandler::Action action = {})
    {
        return new RecordingHandler(&log, label, std::move(action));
    }
};

// An event that marks a flag when it is deleted.
class TrackedEvent : public quv::Event
{
public:
    TrackedEvent(int id, bool* deleted) : Event(id), _deleted(deleted) {}
    ~TrackedEvent() override { *_deleted = true; }

private:
    bool* _deleted;
};

// ---- names ----

struct NameCase
{
    const char* name;
    int id;
};

const NameCase kBuiltinNames[] = {
    {"KEYDOWN_EVENT", 0},     {"UPDATE_EVENT", 13},     {"PRE_SWAP_EVENT", 19},
    {"WINDOW_EVENT", 33},     {"ASYNC_EVENT", 35},      {"QUV_HOVER_EVENT", 37},
    {"QUV_USER_EVENT", 38},
};

TEST_F(EventManagerTest, BuiltinNamesHaveTheirIds)
{
    for (const NameCase& c : kBuiltinNames)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hub().getEventID(c.name), c.id);
        ASSERT_NE(hub().getEventName(c.id), nullptr);
        EXPECT_STREQ(hub().getEventName(c.id), c.name);
    }
}

TEST_F(EventManagerTest, EveryNamedBuiltinIdRoundTrips)
{
    for (int id = 0; id < QUV_BUILTIN_EVENT_COUNT; ++id)
    {
        SCOPED_TRACE(id);
        const char* name = hub().getEventName(id);
        if (id == FOCUS_MASTER_EVENT)
        {
            EXPECT_EQ(name, nullptr);
            continue;
        }
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(hub().getEventID(name), id);
    }
}

TEST_F(EventManagerTest, IdsWithoutANameAnswerNull)
{
    for (int id : {36, 39, 120, 199, -1})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(hub().getEventName(id), nullptr);
    }
}

TEST_F(EventManagerTest, UnknownNamesGetIdsFrom200)
{
    // Names stay assigned for the life of the process; in a process of its own
    // (as ctest runs it) this test sees 200 free. Repeated runs need new names.
    static int run = 0;
    const std::string suffix = "." + std::to_string(run++);
    const std::string firstName = "EventManagerTest.first" + suffix;
    int expectedFirst = QUV_FIRST_NAMED_EVENT;
    while (hub().getEventName(expectedFirst))
        ++expectedFirst;

    const int first = hub().getEventID(firstName);
    const int second = hub().getEventID("EventManagerTest.second" + suffix);
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second, expectedFirst + 1);
    EXPECT_EQ(hub().getEventID(firstName), first);
    EXPECT_EQ(hub().getEventName(first), firstName);
    // Case matters: this is another name.
    EXPECT_EQ(hub().getEventID("EventManagerTest.FIRST" + suffix), expectedFirst + 2);
}

// ---- registration and delivery ----

TEST_F(EventManagerTest, DeliversToTheIdsHandlersInPriorityOrder)
{
    auto first5 = handler("first 5");
    auto minus5 = handler("-5");
    auto second5 = handler("second 5");
    auto other = handler("other id");
    hub().addHandler(UPDATE_EVENT, first5.get(), 5);
    hub().addHandler(UPDATE_EVENT, minus5.get(), -5);
    hub().addHandler(UPDATE_EVENT, second5.get(), 5);
    hub().addHandler(EXIT_EVENT, other.get(), 0);
    hub().addHandler(UPDATE_EVENT, first5.get(), -100);

    EXPECT_EQ(hub().numRegistered(UPDATE_EVENT), 3u);
    hub().sendEvent(quv::Event(UPDATE_EVENT));
    EXPECT_EQ(log, Log({"-5", "first 5", "second 5"}));
}

TEST_F(EventManagerTest, IdWithoutHandlersHasNoList)
{
    hub().addHandler(KEYUP_EVENT, nullptr, 0);
    EXPECT_FALSE(hub().eventRegistered(KEYUP_EVENT));
    EXPECT_EQ(hub().numRegistered(KEYUP_EVENT), 0u);

    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());
    hub().sendEvent(quv::Event(KEYUP_EVENT));
    EXPECT_TRUE(callback->calls.empty());
}

TEST_F(EventManagerTest, SelfRemovalCountsUntilTheDeliveryEnds)
{
    unsigned countDuring = 0;
    bool registeredDuring = false;
    osg::ref_ptr<RecordingHandler> s;
    s = handler("s", [&](const quv::Event&) { hub().removeHandler(TIMER_EVENT, s.get()); });
    auto later = handler("later", [&](const quv::Event&) {
        countDuring = hub().numRegistered(TIMER_EVENT);
        registeredDuring = hub().eventRegistered(TIMER_EVENT);
    });
    hub().addHandler(TIMER_EVENT, s.get(), 0);
    hub().addHandler(TIMER_EVENT, later.get(), 1);

    hub().sendEvent(quv::Event(TIMER_EVENT));
    EXPECT_EQ(countDuring, 2u);
    EXPECT_TRUE(registeredDuring);
    EXPECT_EQ(hub().numRegistered(TIMER_EVENT), 1u);
    EXPECT_EQ(s->referenceCount(), 1);

    log.clear();
    hub().sendEvent(quv::Event(TIMER_EVENT));
    EXPECT_EQ(log, Log({"later"}));
}

TEST_F(EventManagerTest, LastHandlerRemovingItselfUnregistersTheId)
{
    osg::ref_ptr<RecordingHandler> s;
    s = handler("s", [&](const quv::Event&) { hub().removeHandler(s.get()); });
    hub().addHandler(MAIL_EVENT, s.get(), 0);
    hub().sendEvent(quv::Event(MAIL_EVENT));
    EXPECT_FALSE(hub().eventRegistered(MAIL_EVENT));

    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());
    hub().sendEvent(quv::Event(MAIL_EVENT));
    EXPECT_TRUE(callback->calls.empty());
}

TEST_F(EventManagerTest, RemovingTheLastHandlerUnregistersTheId)
{
    auto a = handler("a");
    hub().addHandler(BUTTON_EVENT, a.get(), 0);
    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());

    hub().removeHandler(BUTTON_EVENT, a.get());
    EXPECT_FALSE(hub().eventRegistered(BUTTON_EVENT));
    EXPECT_EQ(a->referenceCount(), 1);
    hub().sendEvent(quv::Event(BUTTON_EVENT));
    EXPECT_TRUE(callback->calls.empty());
}

TEST_F(EventManagerTest, RemoveFromOneIdOrFromAll)
{
    auto a = handler("a");
    auto b = handler("b");
    for (int id : {KEYDOWN_EVENT, KEYUP_EVENT, MOUSEDOWN_EVENT})
        hub().addHandler(id, a.get(), 0);
    hub().addHandler(KEYUP_EVENT, b.get(), 0);

    hub().removeHandler(KEYDOWN_EVENT, a.get());
    EXPECT_FALSE(hub().eventRegistered(KEYDOWN_EVENT));
    EXPECT_EQ(hub().numRegistered(MOUSEDOWN_EVENT), 1u);

    hub().removeHandler(a.get());
    EXPECT_FALSE(hub().eventRegistered(MOUSEDOWN_EVENT));
    EXPECT_EQ(hub().numRegistered(KEYUP_EVENT), 1u);
    EXPECT_EQ(a->referenceCount(), 1);

    // Unknown ids and handlers are ignored.
    hub().removeHandler(120, b.get());
    hub().removeHandler(KEYUP_EVENT, nullptr);
    hub().removeHandler(nullptr);
    EXPECT_EQ(hub().numRegistered(KEYUP_EVENT), 1u);
}

// A handler that unregisters itself everywhere when it is destroyed.
class UnregisteringHandler : public RecordingHandler
{
public:
    using RecordingHandler::RecordingHandler;

protected:
    ~UnregisteringHandler() override { QuvEventManager::get().removeHandler(this); }
};

TEST_F(EventManagerTest, ReleasedHandlerMayUnregisterItselfFromItsDestructor)
{
    auto* h = new UnregisteringHandler(&log, "h");
    h->logRelease = true;
    hub().addHandler(KEYDOWN_EVENT, h, 0);
    hub().addHandler(KEYUP_EVENT, h, 0);
    hub().removeHandler(h);
    EXPECT_EQ(log, Log({"~h"}));
    EXPECT_FALSE(hub().eventRegistered(KEYDOWN_EVENT));
    EXPECT_FALSE(hub().eventRegistered(KEYUP_EVENT));

    log.clear();
    auto* g = new UnregisteringHandler(&log, "g");
    g->logRelease = true;
    hub().addHandler(KEYDOWN_EVENT, g, 0);
    hub().clearHandlers();
    EXPECT_EQ(log, Log({"~g"}));
}

TEST_F(EventManagerTest, NestedSendOfTheSameIdRunsAFullInnerDelivery)
{
    int depth = 0;
    auto a = handler("a", [&](const quv::Event& e) {
        if (depth++ == 0)
            hub().sendEvent(quv::Event(e.id));
    });
    auto b = handler("b");
    hub().addHandler(PATH_EVENT, a.get(), 0);
    hub().addHandler(PATH_EVENT, b.get(), 1);
    hub().sendEvent(quv::Event(PATH_EVENT));
    EXPECT_EQ(log, Log({"a", "a", "b", "b"}));
}

TEST_F(EventManagerTest, ClearingTheHubDuringDeliveryFinishesTheWalk)
{
    auto a = handler("a", [](const quv::Event&) { QuvEventManager::get().clearHandlers(); });
    auto b = handler("b");
    hub().addHandler(HOTSPOT_EVENT, a.get(), 0);
    hub().addHandler(HOTSPOT_EVENT, b.get(), 1);
    hub().sendEvent(quv::Event(HOTSPOT_EVENT));
    EXPECT_EQ(log, Log({"a", "b"}));
    EXPECT_FALSE(hub().eventRegistered(HOTSPOT_EVENT));
    EXPECT_EQ(b->referenceCount(), 1);
}

// ---- stop mark ----

TEST_F(EventManagerTest, StopMarkEndsDelivery)
{
    auto stopper = handler("stopper", [this](const quv::Event& e) {
        e.setStop();
        log.push_back("stopper finished");
    });
    auto later = handler("later");
    hub().addHandler(KEYDOWN_EVENT, stopper.get(), -5);
    hub().addHandler(KEYDOWN_EVENT, later.get(), 0);
    quv::Event event(KEYDOWN_EVENT);
    hub().sendEvent(event);
    EXPECT_EQ(log, Log({"stopper", "stopper finished"}));
    EXPECT_TRUE(event.stop);
}

TEST_F(EventManagerTest, StoppedEventStillGoesThroughTheCallback)
{
    auto a = handler("a");
    hub().addHandler(KEYDOWN_EVENT, a.get(), 0);
    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());
    quv::Event event(KEYDOWN_EVENT);
    event.setStop();
    hub().sendEvent(event);
    EXPECT_EQ(callback->calls.size(), 1u);
    EXPECT_TRUE(log.empty());
}

// ---- callback ----

TEST_F(EventManagerTest, CallbackKindTellsListFromSingleTarget)
{
    auto a = handler("a");
    auto b = handler("b");
    hub().addHandler(SLIDER_EVENT, a.get(), 0);
    hub().addHandler(SLIDER_EVENT, b.get(), 1);
    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    hub().setCallback(callback.get());

    hub().sendEvent(quv::Event(SLIDER_EVENT));
    ASSERT_EQ(callback->calls.size(), 1u);
    EXPECT_EQ(callback->calls[0].kind, QuvEventManager::Callback::KIND_LIST);
    EXPECT_EQ(callback->calls[0].eventId, SLIDER_EVENT);
    auto* list = dynamic_cast<QuvEventClassList*>(callback->calls[0].target);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numEntries(), 2u);
    EXPECT_EQ(log, Log({"a", "b"}));

    log.clear();
    hub().sendEvent(quv::Event(LIST_EVENT), b.get());
    ASSERT_EQ(callback->calls.size(), 2u);
    EXPECT_EQ(callback->calls[1].kind, QuvEventManager::Callback::KIND_TARGET);
    EXPECT_EQ(callback->calls[1].target, b.get());
    EXPECT_EQ(log, Log({"b"}));
}

TEST_F(EventManagerTest, CallbackThatDoesNotCallItsTargetDeliversNothing)
{
    auto a = handler("a");
    hub().addHandler(SLIDER_EVENT, a.get(), 0);
    osg::ref_ptr<RecordingCallback> callback = new RecordingCallback;
    callback->forward = false;
    hub().setCallback(callback.get());
    hub().sendEvent(quv::Event(SLIDER_EVENT));
    hub().sendEvent(quv::Event(SLIDER_EVENT), a.get());
    EXPECT_EQ(callback->calls.size(), 2u);
    EXPECT_EQ(a->calls, 0);
}

TEST_F(EventManagerTest, WithoutCallbackTheTargetIsCalledDirectly)
{
    auto a = handler("a");
    hub().sendEvent(quv::Event(LIST_EVENT), a.get());
    EXPECT_EQ(a->lastId, LIST_EVENT);
    EXPECT_EQ(log, Log({"a"}));
}

TEST_F(EventManagerTest, SetCallbackHoldsOneReference)
{
    osg::ref_ptr<RecordingCallback> first = new RecordingCallback;
    osg::ref_ptr<RecordingCallback> second = new RecordingCallback;
    hub().setCallback(first.get());
    hub().setCallback(first.get());
    EXPECT_EQ(first->referenceCount(), 2);
    EXPECT_EQ(hub().getCallback(), first.get());

    hub().setCallback(second.get());
    EXPECT_EQ(first->referenceCount(), 1);
    const QuvEventManager& constHub = hub();
    EXPECT_EQ(constHub.getCallback(), second.get());

    hub().setCallback(nullptr);
    EXPECT_EQ(second->referenceCount(), 1);
    EXPECT_EQ(hub().getCallback(), nullptr);
}

TEST_F(EventManagerTest, CallbackMayRemoveItselfWhileDispatching)
{
    auto a = handler("a");
    hub().addHandler(SLIDER_EVENT, a.get(), 0);
    auto* callback = new RecordingCallback;
    callback->beforeForward = [] { QuvEventManager::get().setCallback(nullptr); };
    hub().setCallback(callback);
    hub().sendEvent(quv::Event(SLIDER_EVENT));
    EXPECT_EQ(log, Log({"a"}));
    EXPECT_EQ(hub().getCallback(), nullptr);
}

// ---- posting ----

TEST_F(EventManagerTest, PostedEventsArriveInPostingOrderAtTheFlush)
{
    auto a = handler("a", [this](const quv::Event& e) { log.push_back(std::to_string(e.getKey())); });
    hub().addHandler(NETWORK_EVENT, a.get(), 0);
    for (int key = 1; key <= 3; ++key)
    {
        auto* event = new quv::Event(NETWORK_EVENT);
        event->setValue("key", key);
        hub().postEvent(event);
    }
    hub().postEvent(nullptr);
    EXPECT_TRUE(log.empty());
    hub().flushPostedEvents(true);
    EXPECT_EQ(log, Log({"a", "1", "a", "2", "a", "3"}));
    log.clear();
    hub().flushPostedEvents(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, PostedEventIsDeletedAfterSending)
{
    bool deleted = false;
    auto a = handler("a", [&](const quv::Event&) { EXPECT_FALSE(deleted); });
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    hub().postEvent(new TrackedEvent(MEDIA_EVENT, &deleted));
    hub().flushPostedEvents(true);
    EXPECT_EQ(a->calls, 1);
    EXPECT_TRUE(deleted);
}

TEST_F(EventManagerTest, PostedHandlersRunAfterPostedEventsWithAnEmptyEvent)
{
    auto a = handler("event handler");
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    quv::Event seen(-1);
    auto task = handler("task", [&](const quv::Event& e) { seen = e; });
    auto second = handler("second task");

    hub().postHandler(task.get());
    hub().postEvent(new quv::Event(MEDIA_EVENT));
    hub().postHandler(second.get());
    hub().postHandler(nullptr);
    EXPECT_EQ(task->referenceCount(), 2);
    hub().flushPostedEvents(true);

    EXPECT_EQ(log, Log({"event handler", "task", "second task"}));
    EXPECT_EQ(seen.id, 0);
    EXPECT_FALSE(seen.stop);
    EXPECT_FALSE(seen.handled);
    EXPECT_TRUE(seen.values.empty());
    EXPECT_EQ(task->referenceCount(), 1);
}

TEST_F(EventManagerTest, PostingDuringAFlushWaitsForTheNext)
{
    auto again = handler("again");
    auto a = handler("a", [&](const quv::Event& e) {
        if (e.getKey() == 0)
        {
            auto* next = new quv::Event(MEDIA_EVENT);
            next->setValue("key", 1);
            hub().postEvent(next);
            hub().postHandler(again.get());
        }
    });
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    hub().postEvent(new quv::Event(MEDIA_EVENT));
    hub().flushPostedEvents(true);
    EXPECT_EQ(log, Log({"a"}));
    hub().flushPostedEvents(true);
    EXPECT_EQ(log, Log({"a", "a", "again"}));
}

TEST_F(EventManagerTest, PostedRunFollowsTheListAsHandlersReplaceIt)
{
    // The first event's handler clears the hub and registers a successor: the
    // rest of the run reaches only the successor's new list, and the cleared
    // handler is released before the successor's first call.
    auto successor = handler("b");
    osg::ref_ptr<RecordingHandler> first = handler("a", [this, successor](const quv::Event&) {
        hub().clearHandlers();
        hub().addHandler(MEDIA_EVENT, successor.get(), 0);
    });
    first->logRelease = true;
    hub().addHandler(MEDIA_EVENT, first.get(), 0);
    first = nullptr;
    for (int i = 0; i < 3; ++i)
        hub().postEvent(new quv::Event(MEDIA_EVENT));
    hub().flushPostedEvents(true);
    EXPECT_EQ(log, Log({"a", "~a", "b", "b"}));
    EXPECT_EQ(hub().numRegistered(MEDIA_EVENT), 1u);

    // Clearing the hub mid-run: nothing after it is delivered.
    log.clear();
    auto clearing = handler("c", [this](const quv::Event&) { hub().clearHandlers(); });
    hub().addHandler(MEDIA_EVENT, clearing.get(), 0);
    for (int i = 0; i < 3; ++i)
        hub().postEvent(new quv::Event(MEDIA_EVENT));
    hub().flushPostedEvents(true);
    EXPECT_EQ(log, Log({"b", "c"}));
    EXPECT_FALSE(hub().eventRegistered(MEDIA_EVENT));
}

TEST_F(EventManagerTest, FlushFromAHandlerDeliversWhatWasPostedMeanwhile)
{
    auto a = handler("a", [this](const quv::Event& e) {
        log.push_back(std::to_string(e.getKey()));
        if (e.getKey() == 0)
        {
            auto* inner = new quv::Event(MEDIA_EVENT);
            inner->setValue("key", 1);
            hub().postEvent(inner);
            hub().flushPostedEvents(true);
        }
    });
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    // Two rounds: the second reuses whatever arrays the first left behind.
    for (int round = 0; round < 2; ++round)
    {
        log.clear();
        for (int key : {0, 2})
        {
            auto* event = new quv::Event(MEDIA_EVENT);
            event->setValue("key", key);
            hub().postEvent(event);
        }
        hub().flushPostedEvents(true);
        EXPECT_EQ(log, Log({"a", "0", "a", "1", "a", "2"})) << "round " << round;
    }
}

TEST_F(EventManagerTest, FlushWithoutSendingDiscardsEverything)
{
    bool deleted = false;
    auto a = handler("a");
    auto task = handler("task");
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    hub().postEvent(new TrackedEvent(MEDIA_EVENT, &deleted));
    hub().postHandler(task.get());

    hub().flushPostedEvents(false);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(task->referenceCount(), 1);
    EXPECT_TRUE(log.empty());
    hub().flushPostedEvents(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, ClearHandlersDropsListsAndDiscardsPosted)
{
    bool deleted = false;
    auto a = handler("a");
    auto task = handler("task");
    hub().addHandler(MEDIA_EVENT, a.get(), 0);
    hub().postEvent(new TrackedEvent(MEDIA_EVENT, &deleted));
    hub().postHandler(task.get());

    hub().clearHandlers();
    EXPECT_FALSE(hub().eventRegistered(MEDIA_EVENT));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(task->referenceCount(), 1);
    EXPECT_TRUE(log.empty());
}

} // namespace
