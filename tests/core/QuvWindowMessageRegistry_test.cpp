#include "core/QuvWindowMessageRegistry.h"

#include "platform/win/WinMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace win = quv::win;

namespace {

// Calls the action with each message; counts calls and notes its destruction.
class ScriptedHandler : public quv::EventHandler
{
public:
    explicit ScriptedHandler(std::function<void(quv::WindowMessage&)> action = {},
        bool* destroyed = nullptr)
        : _action(std::move(action)), _destroyed(destroyed)
    {
    }
    ~ScriptedHandler() override
    {
        if (_destroyed)
            *_destroyed = true;
    }
    void handleWindowMessage(quv::WindowMessage& message) override
    {
        calls.fetch_add(1, std::memory_order_relaxed);
        if (_action)
            _action(message);
    }
    void handleEvent(const quv::Event&) override {}

    std::atomic<int> calls{0};

private:
    std::function<void(quv::WindowMessage&)> _action;
    bool* _destroyed;
};

// Marks every message handled with the result.
std::function<void(quv::WindowMessage&)> handleWith(win::LRESULT result)
{
    return [result](quv::WindowMessage& message) {
        message.handled = true;
        message.result = result;
    };
}

class WindowMessageRegistryTest : public ::testing::Test
{
protected:
    bool dispatch(win::UINT message, win::LRESULT& result)
    {
        return registry.dispatch(7, message, 1, 2, result);
    }

    QuvWindowMessageRegistry registry;
};

} // namespace

TEST_F(WindowMessageRegistryTest, NothingRegisteredLeavesTheResultUntouched)
{
    win::LRESULT result = 99;
    EXPECT_FALSE(dispatch(win::WM_SIZE, result));
    EXPECT_EQ(result, 99);
    EXPECT_EQ(registry.numMessages(), 0u);
}

TEST_F(WindowMessageRegistryTest, HandlerSeesTheMessageRecord)
{
    quv::WindowMessage seen;
    osg::ref_ptr<ScriptedHandler> handler =
        new ScriptedHandler([&seen](quv::WindowMessage& message) { seen = message; });
    registry.addHandler(win::WM_KEYDOWN, handler.get());
    win::LRESULT result = 99;
    EXPECT_FALSE(registry.dispatch(0x1234, win::WM_KEYDOWN, 0x41, -3, result));
    EXPECT_EQ(seen.window, 0x1234u);
    EXPECT_EQ(seen.message, win::WM_KEYDOWN);
    EXPECT_EQ(seen.wParam, 0x41u);
    EXPECT_EQ(seen.lParam, -3);
    EXPECT_EQ(seen.result, 0);
    EXPECT_FALSE(seen.handled);
    EXPECT_EQ(result, 99);
}

TEST_F(WindowMessageRegistryTest, FirstHandlerThatHandlesStopsTheDispatch)
{
    osg::ref_ptr<ScriptedHandler> a = new ScriptedHandler(handleWith(5));
    osg::ref_ptr<ScriptedHandler> b = new ScriptedHandler(handleWith(6));
    ScriptedHandler* first = a.get() < b.get() ? a.get() : b.get();
    ScriptedHandler* second = a.get() < b.get() ? b.get() : a.get();
    registry.addHandler(win::WM_SIZE, second);
    registry.addHandler(win::WM_SIZE, first);
    win::LRESULT result = 0;
    EXPECT_TRUE(dispatch(win::WM_SIZE, result));
    EXPECT_EQ(result, first == a.get() ? 5 : 6);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
}

TEST_F(WindowMessageRegistryTest, UnhandledMessageReachesEveryHandler)
{
    osg::ref_ptr<ScriptedHandler> a = new ScriptedHandler;
    osg::ref_ptr<ScriptedHandler> b = new ScriptedHandler;
    registry.addHandler(win::WM_SIZE, a.get());
    registry.addHandler(win::WM_SIZE, b.get());
    registry.addHandler(win::WM_SIZE, a.get());
    win::LRESULT result = 99;
    EXPECT_FALSE(dispatch(win::WM_SIZE, result));
    EXPECT_EQ(result, 99);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    // Another id reaches nobody.
    EXPECT_FALSE(dispatch(win::WM_MOVE, result));
    EXPECT_EQ(a->calls, 1);
}

TEST_F(WindowMessageRegistryTest, RegistryHoldsOneReferencePerEntry)
{
    osg::ref_ptr<ScriptedHandler> handler = new ScriptedHandler;
    registry.addHandler(win::WM_SIZE, handler.get());
    registry.addHandler(win::WM_SIZE, handler.get());
    registry.addHandler(win::WM_MOVE, handler.get());
    EXPECT_EQ(handler->referenceCount(), 3);
    registry.removeHandler(win::WM_SIZE, handler.get());
    EXPECT_EQ(handler->referenceCount(), 2);
    registry.clear();
    EXPECT_EQ(handler->referenceCount(), 1);
    EXPECT_EQ(registry.numMessages(), 0u);
}

TEST_F(WindowMessageRegistryTest, RemovingTheLastHandlerRemovesTheId)
{
    osg::ref_ptr<ScriptedHandler> a = new ScriptedHandler(handleWith(1));
    osg::ref_ptr<ScriptedHandler> b = new ScriptedHandler(handleWith(2));
    registry.addHandler(win::WM_SIZE, a.get());
    registry.addHandler(win::WM_SIZE, b.get());
    registry.addHandler(win::WM_MOVE, a.get());
    EXPECT_EQ(registry.numMessages(), 2u);

    registry.removeHandler(win::WM_SIZE, a.get());
    EXPECT_EQ(registry.numMessages(), 2u);
    registry.removeHandler(win::WM_SIZE, b.get());
    EXPECT_EQ(registry.numMessages(), 1u);
    win::LRESULT result = 0;
    EXPECT_FALSE(dispatch(win::WM_SIZE, result));

    registry.removeHandler(a.get());
    EXPECT_EQ(registry.numMessages(), 0u);
    EXPECT_FALSE(dispatch(win::WM_MOVE, result));
}

TEST_F(WindowMessageRegistryTest, UnknownRemovalsChangeNothing)
{
    osg::ref_ptr<ScriptedHandler> registered = new ScriptedHandler;
    registry.addHandler(win::WM_SIZE, registered.get());
    bool destroyed = false;
    // Never referenced by anyone: a lookup must not take and drop a reference.
    ScriptedHandler* stranger = new ScriptedHandler({}, &destroyed);
    registry.removeHandler(win::WM_SIZE, stranger);
    registry.removeHandler(win::WM_MOVE, stranger);
    registry.removeHandler(stranger);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(registry.numMessages(), 1u);
    EXPECT_EQ(registered->referenceCount(), 2);
    osg::ref_ptr<ScriptedHandler> release = stranger;
}

TEST_F(WindowMessageRegistryTest, NullHandlerIsIgnored)
{
    registry.addHandler(win::WM_SIZE, nullptr);
    EXPECT_EQ(registry.numMessages(), 0u);
}

TEST_F(WindowMessageRegistryTest, HandlerRemovingItselfLivesUntilTheDispatchEnds)
{
    bool destroyed = false;
    bool aliveDuringCall = false;
    ScriptedHandler* handler = nullptr;
    handler = new ScriptedHandler(
        [&](quv::WindowMessage&) {
            registry.removeHandler(handler);
            aliveDuringCall = !destroyed;
        },
        &destroyed);
    registry.addHandler(win::WM_SIZE, handler);
    win::LRESULT result = 0;
    EXPECT_FALSE(dispatch(win::WM_SIZE, result));
    EXPECT_TRUE(aliveDuringCall);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(registry.numMessages(), 0u);
}

TEST_F(WindowMessageRegistryTest, ChangesDuringDispatchDoNotAffectIt)
{
    osg::ref_ptr<ScriptedHandler> late = new ScriptedHandler;
    osg::ref_ptr<ScriptedHandler> adder =
        new ScriptedHandler([&](quv::WindowMessage&) { registry.addHandler(win::WM_SIZE, late.get()); });
    registry.addHandler(win::WM_SIZE, adder.get());
    win::LRESULT result = 0;
    dispatch(win::WM_SIZE, result);
    EXPECT_EQ(late->calls, 0);
    dispatch(win::WM_SIZE, result);
    EXPECT_EQ(late->calls, 1);
}

TEST_F(WindowMessageRegistryTest, ClearEmptiesTheProcessRegistry)
{
    QuvWindowMessageRegistry& shared = QuvWindowMessageRegistry::get();
    EXPECT_EQ(&shared, &QuvWindowMessageRegistry::get());
    osg::ref_ptr<ScriptedHandler> handler = new ScriptedHandler;
    shared.addHandler(win::WM_SIZE, handler.get());
    shared.clear();
    EXPECT_EQ(shared.numMessages(), 0u);
    EXPECT_EQ(handler->referenceCount(), 1);
}

// The window thread dispatches while the main thread changes registrations;
// run under the thread sanitizer, this shows the map is never read unlocked.
TEST_F(WindowMessageRegistryTest, DispatchOnAThreadWhileMainThreadChangesHandlers)
{
    const int kDispatches = 100000;
    // Never removed: every dispatch of its id must reach it, since nothing on
    // that id marks the message handled.
    osg::ref_ptr<ScriptedHandler> steady = new ScriptedHandler;
    osg::ref_ptr<ScriptedHandler> churn = new ScriptedHandler;
    osg::ref_ptr<ScriptedHandler> answer = new ScriptedHandler(handleWith(3));
    registry.addHandler(win::WM_MOUSEMOVE, steady.get());
    std::atomic<bool> done{false};
    std::atomic<int> handled{0};

    std::thread window([&] {
        for (int i = 0; i < kDispatches; ++i)
        {
            win::LRESULT result = 0;
            if (registry.dispatch(7, win::WM_MOUSEMOVE + (i % 2), 0, 0, result))
            {
                EXPECT_EQ(result, 3);
                handled.fetch_add(1, std::memory_order_relaxed);
            }
        }
        done = true;
    });
    while (!done)
    {
        registry.addHandler(win::WM_LBUTTONDOWN, answer.get());
        registry.addHandler(win::WM_MOUSEMOVE, churn.get());
        registry.addHandler(win::WM_LBUTTONDOWN, churn.get());
        registry.removeHandler(win::WM_MOUSEMOVE, churn.get());
        registry.removeHandler(answer.get());
        registry.removeHandler(churn.get());
        // Leaves the window thread room to run; the churn need not be constant.
        std::this_thread::yield();
    }
    window.join();

    EXPECT_EQ(steady->calls, kDispatches / 2);
    EXPECT_EQ(answer->calls, handled.load());
    EXPECT_EQ(answer->referenceCount(), 1);
    EXPECT_EQ(churn->referenceCount(), 1);
    registry.clear();
    EXPECT_EQ(steady->referenceCount(), 1);
}
