#include "events/QuvEventClassList.h"

#include "tests/events/EventTestHandlers.h"

#include <gtest/gtest.h>

#include <map>

using eventtest::Log;
using eventtest::RecordingHandler;

namespace {

class EventClassListTest : public ::testing::Test
{
protected:
    // Makes a handler that logs its label into this fixture's log.
    osg::ref_ptr<RecordingHandler> handler(const std::string& label,
                                           RecordingHandler::Action action = {})
    {
        return new RecordingHandler(&log, label, std::move(action));
    }

    void deliver() { list->handleEvent(quv::Event(7)); }

    Log log;
    osg::ref_ptr<QuvEventClassList> list = new QuvEventClassList;
};

struct OrderCase
{
    const char* name;
    std::vector<std::pair<std::string, int>> registrations;
    Log expected;
};

const OrderCase kOrderCases[] = {
    {"lower priority first, equal ones in registration order",
     {{"a", 5}, {"b", -5}, {"c", 5}},
     {"b", "a", "c"}},
    {"all equal keep registration order", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
    {"mixed", {{"a", 10}, {"b", -10}, {"c", 0}, {"d", -10}, {"e", 10}}, {"b", "d", "c", "a", "e"}},
    {"re-registering with a greater priority keeps the old place",
     {{"a", 1}, {"b", 2}, {"a", 3}},
     {"a", "b"}},
    {"re-registering with a lower priority keeps the old place",
     {{"a", 5}, {"b", 1}, {"a", 0}},
     {"b", "a"}},
};

TEST_F(EventClassListTest, CallsHandlersInPriorityOrder)
{
    for (const OrderCase& c : kOrderCases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        list = new QuvEventClassList;
        std::map<std::string, osg::ref_ptr<RecordingHandler>> handlers;
        for (const auto& [label, priority] : c.registrations)
        {
            auto& h = handlers[label];
            if (!h)
                h = handler(label);
            list->addHandler(h.get(), priority);
        }
        EXPECT_EQ(list->numEntries(), c.expected.size());
        deliver();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(EventClassListTest, IgnoresNullAndAbsentHandlers)
{
    auto a = handler("a");
    list->addHandler(nullptr, 0);
    EXPECT_FALSE(list->hasEntries());
    list->addHandler(a.get(), 0);
    list->removeHandler(nullptr);
    list->removeHandler(handler("absent").get());
    EXPECT_EQ(list->numEntries(), 1u);
    deliver();
    EXPECT_EQ(log, Log({"a"}));
}

TEST_F(EventClassListTest, HoldsAReferenceUntilRemoved)
{
    auto a = handler("a");
    list->addHandler(a.get(), 0);
    list->addHandler(a.get(), 1);
    EXPECT_EQ(a->referenceCount(), 2);
    list->removeHandler(a.get());
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_FALSE(list->hasEntries());
}

TEST_F(EventClassListTest, StopMarkEndsDeliveryAfterTheSettingHandler)
{
    auto a = handler("a", [this](const quv::Event& e) {
        e.setStop();
        log.push_back("a finished");
    });
    auto b = handler("b");
    list->addHandler(a.get(), 0);
    list->addHandler(b.get(), 1);
    deliver();
    EXPECT_EQ(log, Log({"a", "a finished"}));
}

TEST_F(EventClassListTest, EventAlreadyStoppedReachesNoHandler)
{
    auto a = handler("a");
    list->addHandler(a.get(), 0);
    quv::Event event(7);
    event.setStop();
    list->handleEvent(event);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventClassListTest, HandlerRemovingItselfIsReleasedWhenOutermostDeliveryEnds)
{
    // The first delivery of n sends again (nested); s removes itself in the
    // nested one, so the outer walk must skip it and keep it until it ends.
    int depth = 0;
    unsigned entriesAfterNested = 0;
    osg::ref_ptr<RecordingHandler> s;
    auto n = handler("n", [&](const quv::Event& e) {
        if (depth++ > 0)
            return;
        list->handleEvent(e);
        entriesAfterNested = list->numEntries();
    });
    s = handler("s", [&](const quv::Event&) { list->removeHandler(s.get()); });
    auto t = handler("t");
    list->addHandler(n.get(), 0);
    list->addHandler(s.get(), 1);
    list->addHandler(t.get(), 2);

    deliver();
    EXPECT_EQ(log, Log({"n", "n", "s", "t", "t"}));
    EXPECT_EQ(entriesAfterNested, 3u);
    EXPECT_EQ(list->numEntries(), 2u);
    EXPECT_EQ(s->referenceCount(), 1);
}

TEST_F(EventClassListTest, HandlerReaddingItselfBeforeTheSweepKeepsItsPlace)
{
    osg::ref_ptr<RecordingHandler> s;
    s = handler("s", [&](const quv::Event&) {
        list->removeHandler(s.get());
        list->addHandler(s.get(), 100);
    });
    auto t = handler("t");
    list->addHandler(s.get(), 0);
    list->addHandler(t.get(), 10);
    deliver();
    deliver();
    EXPECT_EQ(log, Log({"s", "t", "s", "t"}));
    EXPECT_EQ(list->numEntries(), 2u);
}

TEST_F(EventClassListTest, RemovingALaterHandlerPreventsItsCallAndReleasesItAtOnce)
{
    auto later = handler("later");
    int countInside = 0;
    auto a = handler("a", [&](const quv::Event&) {
        list->removeHandler(later.get());
        countInside = later->referenceCount();
    });
    auto b = handler("b");
    list->addHandler(a.get(), 0);
    list->addHandler(later.get(), 1);
    list->addHandler(b.get(), 2);
    deliver();
    EXPECT_EQ(log, Log({"a", "b"}));
    EXPECT_EQ(countInside, 1);
    EXPECT_EQ(list->numEntries(), 2u);
}

struct InsertDuringDeliveryCase
{
    const char* name;
    int newPriority;
    Log firstDelivery;
    Log secondDelivery;
};

// Entries: a at 0 registers n once; b at 10.
const InsertDuringDeliveryCase kInsertCases[] = {
    {"equal priority lands before the running handler", 0, {"a", "b"}, {"n", "a", "b"}},
    {"lower priority lands before the running handler", -1, {"a", "b"}, {"n", "a", "b"}},
    {"greater priority is reached by the running walk", 5, {"a", "n", "b"}, {"a", "n", "b"}},
};

TEST_F(EventClassListTest, HandlerAddedDuringDelivery)
{
    for (const InsertDuringDeliveryCase& c : kInsertCases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        list = new QuvEventClassList;
        auto n = handler("n");
        bool added = false;
        auto a = handler("a", [&](const quv::Event&) {
            if (!added)
                list->addHandler(n.get(), c.newPriority);
            added = true;
        });
        auto b = handler("b");
        list->addHandler(a.get(), 0);
        list->addHandler(b.get(), 10);
        deliver();
        EXPECT_EQ(log, c.firstDelivery);
        log.clear();
        deliver();
        EXPECT_EQ(log, c.secondDelivery);
    }
}

TEST_F(EventClassListTest, EqualPriorityDuringDeliveryGoesBetweenIdleAndBusyEntries)
{
    // a is not being called, so the newcomer goes after it; b is, so it goes
    // in front of b, where the running walk no longer looks.
    auto n = handler("n");
    bool added = false;
    auto a = handler("a");
    auto b = handler("b", [&](const quv::Event&) {
        if (!added)
            list->addHandler(n.get(), 0);
        added = true;
    });
    auto c = handler("c");
    list->addHandler(a.get(), 0);
    list->addHandler(b.get(), 0);
    list->addHandler(c.get(), 0);
    deliver();
    EXPECT_EQ(log, Log({"a", "b", "c"}));
    log.clear();
    deliver();
    EXPECT_EQ(log, Log({"a", "n", "b", "c"}));
}

TEST_F(EventClassListTest, WalkSurvivesItsOwnerDroppingTheList)
{
    QuvEventClassList* raw = list.get();
    auto a = handler("a", [this](const quv::Event&) { list = nullptr; });
    auto b = handler("b");
    raw->addHandler(a.get(), 0);
    raw->addHandler(b.get(), 1);
    raw->handleEvent(quv::Event(7));
    EXPECT_EQ(log, Log({"a", "b"}));
    EXPECT_EQ(b->referenceCount(), 1);
}

TEST_F(EventClassListTest, ReleasedHandlerMayUnregisterItselfFromItsDestructor)
{
    osg::ref_ptr<RecordingHandler> s = handler("s");
    QuvEventClassList* raw = list.get();
    class SelfRemoving : public RecordingHandler
    {
    public:
        SelfRemoving(Log* log, QuvEventClassList* owner) : RecordingHandler(log, "r"), _owner(owner) {}

    protected:
        ~SelfRemoving() override { _owner->removeHandler(this); }

    private:
        QuvEventClassList* _owner;
    };
    auto* r = new SelfRemoving(&log, raw);
    r->action = [&](const quv::Event&) { raw->removeHandler(r); };
    list->addHandler(r, 0);
    list->addHandler(s.get(), 1);
    deliver();
    EXPECT_EQ(log, Log({"r", "s"}));
    EXPECT_EQ(list->numEntries(), 1u);
}

} // namespace
