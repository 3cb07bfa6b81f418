// The hook chain of the buffer swap: order of linking, removal, the chains
// that must never loop, and edits from another thread while the chain runs.

#include "events/plugins/QuvHookManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// The action at the end of the chain: records "swap".
class RecordingAction : public quv::HookAction
{
public:
    explicit RecordingAction(Trace& trace) : _trace(trace) {}
    int getType() const override { return 1; }
    void execute(void*) override { _trace.push_back("swap"); }

private:
    Trace& _trace;
};

// A hook that records its name before and after passing on.
class RecordingHook : public quv::Hook
{
public:
    RecordingHook(Trace& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    void execute(quv::HookAction* action, void* data) override
    {
        _trace.push_back(_name);
        if (getNext())
            getNext()->execute(action, data);
        else
            action->execute(data);
        _trace.push_back("/" + _name);
    }

private:
    Trace& _trace;
    std::string _name;
};

class HookChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        action = new RecordingAction(trace);
        manager->setAction(1, action.get());
        for (const char* name : {"A", "B", "C"})
            hooks.push_back(new RecordingHook(trace, name));
    }

    // What the frame's draw does at the swap.
    Trace swap()
    {
        trace.clear();
        manager->runHooks(1, nullptr);
        return trace;
    }

    quv::Hook* A() { return hooks[0].get(); }
    quv::Hook* B() { return hooks[1].get(); }
    quv::Hook* C() { return hooks[2].get(); }

    Trace trace;
    osg::ref_ptr<QuvHookManager> manager = new QuvHookManager;
    osg::ref_ptr<RecordingAction> action;
    std::vector<osg::ref_ptr<quv::Hook>> hooks;
};

TEST_F(HookChain, WithoutHooksTheActionRunsOnce)
{
    EXPECT_EQ((Trace{"swap"}), swap());
}

TEST_F(HookChain, OneHookWrapsTheSwap)
{
    EXPECT_TRUE(manager->addHook(1, A()));
    EXPECT_EQ((Trace{"A", "swap", "/A"}), swap());
}

TEST_F(HookChain, HooksAddedAsABCRunAsACB)
{
    for (quv::Hook* hook : {A(), B(), C()})
        EXPECT_TRUE(manager->addHook(1, hook));
    EXPECT_EQ((Trace{"A", "C", "B", "swap", "/B", "/C", "/A"}), swap());
}

TEST_F(HookChain, RemovingTheFirstMakesItsSuccessorFirst)
{
    for (quv::Hook* hook : {A(), B(), C()})
        manager->addHook(1, hook);
    EXPECT_TRUE(manager->removeHook(1, A()));
    EXPECT_EQ(C(), action->getFirstHook());
    EXPECT_EQ((Trace{"C", "B", "swap", "/B", "/C"}), swap());
    EXPECT_EQ(nullptr, A()->getNext()); // lets go of its old successor
}

TEST_F(HookChain, RemovingAMiddleHookKeepsTheRest)
{
    for (quv::Hook* hook : {A(), B(), C()})
        manager->addHook(1, hook);
    EXPECT_TRUE(manager->removeHook(1, C()));
    EXPECT_EQ((Trace{"A", "B", "swap", "/B", "/A"}), swap());
    EXPECT_EQ(nullptr, C()->getNext());
}

TEST_F(HookChain, RemovingAHookNotInTheChainChangesNothing)
{
    manager->addHook(1, A());
    EXPECT_FALSE(manager->removeHook(1, B()));
    EXPECT_FALSE(manager->removeHook(1, nullptr));
    EXPECT_EQ((Trace{"A", "swap", "/A"}), swap());
}

TEST_F(HookChain, AHookAlreadyInTheChainIsRefused)
{
    for (quv::Hook* hook : {A(), B(), C()})
        manager->addHook(1, hook);
    EXPECT_FALSE(manager->addHook(1, B()));
    EXPECT_FALSE(manager->addHook(1, A()));
    EXPECT_EQ((Trace{"A", "C", "B", "swap", "/B", "/C", "/A"}), swap());
}

TEST_F(HookChain, AHookBringingAChainMemberIsRefused)
{
    manager->addHook(1, A());
    manager->addHook(1, C());
    osg::ref_ptr<quv::Hook> carrier = new RecordingHook(trace, "X");
    carrier->setNext(C());
    EXPECT_FALSE(manager->addHook(1, carrier.get()));
    EXPECT_EQ((Trace{"A", "C", "swap", "/C", "/A"}), swap());
}

TEST_F(HookChain, AHookWithItsOwnSuccessorsBringsThemAlong)
{
    manager->addHook(1, A());
    manager->addHook(1, B());
    osg::ref_ptr<quv::Hook> carrier = new RecordingHook(trace, "X");
    carrier->setNext(C());
    EXPECT_TRUE(manager->addHook(1, carrier.get()));
    // X goes behind A; B, A's old successor, goes right behind X, and X's own
    // successor behind B.
    EXPECT_EQ((Trace{"A", "X", "B", "C", "swap", "/C", "/B", "/X", "/A"}), swap());
}

TEST_F(HookChain, ARemovedHookCanComeBack)
{
    for (quv::Hook* hook : {A(), B(), C()})
        manager->addHook(1, hook);
    manager->removeHook(1, C());
    EXPECT_TRUE(manager->addHook(1, C()));
    EXPECT_EQ((Trace{"A", "C", "B", "swap", "/B", "/C", "/A"}), swap());
}

TEST_F(HookChain, OtherKindsAndNullHooksAreIgnored)
{
    EXPECT_FALSE(manager->addHook(2, A()));
    EXPECT_FALSE(manager->addHook(1, nullptr));
    EXPECT_EQ(nullptr, manager->getAction(2));
    manager->setAction(2, action.get());
    EXPECT_EQ(nullptr, manager->getAction(2));
    EXPECT_EQ((Trace{"swap"}), swap());
}

TEST_F(HookChain, WithoutAnActionNothingIsLinkedOrRun)
{
    osg::ref_ptr<QuvHookManager> empty = new QuvHookManager;
    EXPECT_FALSE(empty->addHook(1, A()));
    EXPECT_FALSE(empty->removeHook(1, A()));
    EXPECT_FALSE(empty->runHooks(1, nullptr));
    EXPECT_FALSE(manager->runHooks(2, nullptr));
}

TEST_F(HookChain, AHookAddedAndRemovedOnAnotherThreadIsWholeOrAbsentInEveryRun)
{
    // An extension links its hook from a script thread while the main thread swaps.
    manager->addHook(1, A());
    std::atomic<bool> done{false};
    std::thread editor([this, &done] {
        while (!done)
        {
            manager->addHook(1, B());
            manager->removeHook(1, B());
        }
    });
    const Trace without{"A", "swap", "/A"};
    const Trace with{"A", "B", "swap", "/B", "/A"};
    int wrong = 0;
    for (int run = 0; run < 2000; ++run)
    {
        const Trace seen = swap();
        if (seen != without && seen != with)
            ++wrong;
    }
    done = true;
    editor.join();
    EXPECT_EQ(0, wrong);
}

TEST_F(HookChain, SettingTheSameActionKeepsItsChain)
{
    manager->addHook(1, A());
    manager->setAction(1, action.get());
    EXPECT_EQ(A(), manager->getAction(1)->getFirstHook());
}

} // namespace
