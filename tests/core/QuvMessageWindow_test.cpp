#include "core/QuvMessageWindow.h"

#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace win = quv::win;

namespace {

const win::UINT kNoteThread = win::WM_USER + 1;
const win::UINT kDouble = win::WM_USER + 2;

// Records its thread and messages; WM_USER + 2 answers twice its wParam.
class TestWindow : public quv::MessageWindow
{
public:
    explicit TestWindow(std::u16string className = u"quvtest_window")
        : _className(std::move(className))
    {
    }
    ~TestWindow() override { stop(); }

    std::vector<win::UINT> messages()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _messages;
    }
    std::thread::id messageThread()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _messageThread;
    }

    int started = 0;
    int ended = 0;
    std::thread::id startedOn;
    std::thread::id endedOn;

protected:
    std::u16string getClassName() const override { return _className; }
    void threadStarted() override
    {
        ++started;
        startedOn = std::this_thread::get_id();
    }
    void threadEnded() override
    {
        ++ended;
        endedOn = std::this_thread::get_id();
    }
    win::LRESULT handleMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
        win::LPARAM lParam) override
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _messages.push_back(message);
            if (message == kNoteThread)
                _messageThread = std::this_thread::get_id();
        }
        if (message == kDouble)
            return static_cast<win::LRESULT>(wParam * 2);
        return MessageWindow::handleMessage(window, message, wParam, lParam);
    }

private:
    std::u16string _className;
    std::mutex _mutex;
    std::vector<win::UINT> _messages;
    std::thread::id _messageThread;
};

// A window whose thread can never be made.
class NoThreadWindow : public TestWindow
{
public:
    NoThreadWindow() : TestWindow(u"quvtest_nothread") {}
    int attempts = 0;

protected:
    std::thread startThread(std::function<void()>) override
    {
        ++attempts;
        throw std::system_error(EAGAIN, std::generic_category());
    }
};

} // namespace

TEST(MessageWindow, StartTwiceStartsOneThread)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    win::HWND handle = window.getWindow();
    EXPECT_NE(handle, 0u);
    EXPECT_TRUE(window.start());
    EXPECT_EQ(window.getWindow(), handle);
    window.stop();
    EXPECT_EQ(window.started, 1);
    EXPECT_EQ(window.ended, 1);
}

TEST(MessageWindow, PostedMessageRunsOnTheWindowThread)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    EXPECT_TRUE(win::PostMessage(window.getWindow(), kNoteThread, 0, 0));
    window.stop();
    EXPECT_EQ(window.messageThread(), window.startedOn);
    EXPECT_NE(window.messageThread(), std::this_thread::get_id());
    EXPECT_EQ(window.endedOn, window.startedOn);
}

TEST(MessageWindow, SendMessageReturnsTheHandlersResult)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    EXPECT_EQ(win::SendMessage(window.getWindow(), kDouble, 21, 0), 42);
}

TEST(MessageWindow, StopClosesDestroysAndQuits)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    win::HWND handle = window.getWindow();
    window.stop();
    EXPECT_EQ(window.messages(), (std::vector<win::UINT>{win::WM_CLOSE, win::WM_DESTROY}));
    EXPECT_EQ(window.getWindow(), 0u);
    EXPECT_FALSE(window.isRunning());
    EXPECT_FALSE(win::IsWindow(handle));
}

TEST(MessageWindow, CanStartAgainAfterStopping)
{
    TestWindow window;
    ASSERT_TRUE(window.start());
    window.stop();
    ASSERT_TRUE(window.start());
    EXPECT_EQ(win::SendMessage(window.getWindow(), kDouble, 5, 0), 10);
    window.stop();
    EXPECT_EQ(window.started, 2);
    EXPECT_EQ(window.ended, 2);
}

TEST(MessageWindow, ClassStaysRegisteredUntilItsLastWindowStops)
{
    const std::u16string name = u"quvtest_shared_class";
    TestWindow first(name);
    TestWindow second(name);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    EXPECT_EQ(quv::windowClassUsers(name), 2);
    first.stop();
    EXPECT_EQ(quv::windowClassUsers(name), 1);
    // The remaining window still works.
    EXPECT_EQ(win::SendMessage(second.getWindow(), kDouble, 1, 0), 2);
    second.stop();
    EXPECT_EQ(quv::windowClassUsers(name), 0);
    EXPECT_FALSE(quv::unregisterWindowClass(name));
}

TEST(MessageWindow, EmptyClassNameGivesFalseAndNoThread)
{
    TestWindow window(u"");
    EXPECT_FALSE(window.start());
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(window.getWindow(), 0u);
    EXPECT_EQ(window.started, 0);
    window.stop();
}

TEST(MessageWindow, FailedThreadCreationGivesFalseAtOnce)
{
    NoThreadWindow window;
    EXPECT_FALSE(window.start());
    EXPECT_EQ(window.attempts, 1);
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(quv::windowClassUsers(u"quvtest_nothread"), 0);
    // Nothing was left behind that a second attempt would trip over.
    EXPECT_FALSE(window.start());
    EXPECT_EQ(window.attempts, 2);
}

TEST(MessageWindow, NeverStartedWindowStopsAndDiesQuietly)
{
    TestWindow window;
    window.stop();
    EXPECT_FALSE(window.isRunning());
    EXPECT_TRUE(window.messages().empty());
}

TEST(WindowClassRegistry, CountsUsersOfOneName)
{
    win::WNDCLASS windowClass;
    windowClass.className = u"quvtest_counted";
    windowClass.windowProc = win::DefWindowProc;
    EXPECT_TRUE(quv::registerWindowClass(windowClass));
    EXPECT_TRUE(quv::registerWindowClass(windowClass));
    EXPECT_EQ(quv::windowClassUsers(windowClass.className), 2);
    EXPECT_FALSE(quv::unregisterWindowClass(windowClass.className));
    EXPECT_TRUE(quv::unregisterWindowClass(windowClass.className));
    EXPECT_FALSE(quv::unregisterWindowClass(windowClass.className));

    win::WNDCLASS unnamed;
    unnamed.windowProc = win::DefWindowProc;
    EXPECT_FALSE(quv::registerWindowClass(unnamed));
    EXPECT_EQ(quv::windowClassUsers(u""), 0);
}
