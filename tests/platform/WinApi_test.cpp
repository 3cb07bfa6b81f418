#include "platform/win/MessageQueue.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace win = quv::win;

namespace {

// What one window saw, in order, and on which thread.
struct Recorder
{
    std::mutex mutex;
    std::vector<win::UINT> messages;
    std::vector<std::thread::id> threads;

    std::vector<win::UINT> seen()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
};

// Answers WM_USER + n with n * 10; records everything.
win::LRESULT recordingProc(win::HWND window, win::UINT message, win::WPARAM wParam,
    win::LPARAM lParam)
{
    if (message == win::WM_CREATE)
    {
        auto* create = reinterpret_cast<const win::CREATESTRUCT*>(lParam);
        win::SetWindowUserData(window, create->lpCreateParams);
    }
    auto* recorder = static_cast<Recorder*>(win::GetWindowUserData(window));
    if (recorder)
    {
        std::lock_guard<std::mutex> lock(recorder->mutex);
        recorder->messages.push_back(message);
        recorder->threads.push_back(std::this_thread::get_id());
    }
    if (message == win::WM_USER + 9)
        win::PostQuitMessage(static_cast<int>(wParam));
    if (message == win::WM_DESTROY)
        win::PostQuitMessage(0);
    if (message >= win::WM_USER)
        return static_cast<win::LRESULT>(message - win::WM_USER) * 10;
    return win::DefWindowProc(window, message, wParam, lParam);
}

const std::u16string kClass = u"quvtest_recording";

class WinApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        win::WNDCLASS windowClass;
        windowClass.className = kClass;
        windowClass.windowProc = recordingProc;
        ASSERT_TRUE(win::RegisterClass(windowClass));
    }
    void TearDown() override { win::UnregisterClass(kClass); }
};

// A thread that owns one recording window and pumps its queue until quit.
class WindowThread
{
public:
    explicit WindowThread(Recorder& recorder)
    {
        std::promise<win::HWND> created;
        std::future<win::HWND> window = created.get_future();
        _thread = std::thread([&recorder, this, created = std::move(created)]() mutable {
            created.set_value(win::CreateMessageWindow(kClass, &recorder));
            win::MSG msg;
            while (win::GetMessage(&msg) != 0)
                win::DispatchMessage(&msg);
            _exitCode = static_cast<int>(msg.wParam);
        });
        _window = window.get();
    }
    ~WindowThread()
    {
        if (_thread.joinable())
            _thread.join();
    }
    win::HWND window() const { return _window; }
    std::thread::id id() const { return _thread.get_id(); }
    int join()
    {
        _thread.join();
        return _exitCode;
    }

private:
    std::thread _thread;
    win::HWND _window = 0;
    int _exitCode = -1;
};

// Runs the body on a thread of its own, whose queue starts empty and ends with it.
void onFreshThread(const std::function<void()>& body)
{
    std::thread(body).join();
}

} // namespace

TEST(WinMessages, IdsKeepTheirWindowsValues)
{
    struct Case
    {
        win::UINT id;
        win::UINT value;
    };
    const Case cases[] = {{win::WM_NULL, 0x0000}, {win::WM_CREATE, 0x0001},
        {win::WM_DESTROY, 0x0002}, {win::WM_MOVE, 0x0003}, {win::WM_SIZE, 0x0005},
        {win::WM_ACTIVATE, 0x0006}, {win::WM_SETFOCUS, 0x0007}, {win::WM_KILLFOCUS, 0x0008},
        {win::WM_PAINT, 0x000F}, {win::WM_CLOSE, 0x0010}, {win::WM_QUIT, 0x0012},
        {win::WM_ENDSESSION, 0x0016}, {win::WM_ACTIVATEAPP, 0x001C},
        {win::WM_SETCURSOR, 0x0020}, {win::WM_GETMINMAXINFO, 0x0024},
        {win::WM_SETICON, 0x0080}, {win::WM_NCMOUSEMOVE, 0x00A0}, {win::WM_INPUT, 0x00FF},
        {win::WM_KEYDOWN, 0x0100}, {win::WM_KEYUP, 0x0101}, {win::WM_CHAR, 0x0102},
        {win::WM_SYSKEYDOWN, 0x0104}, {win::WM_SYSKEYUP, 0x0105}, {win::WM_TIMER, 0x0113},
        {win::WM_MOUSEMOVE, 0x0200}, {win::WM_LBUTTONDOWN, 0x0201},
        {win::WM_LBUTTONUP, 0x0202}, {win::WM_LBUTTONDBLCLK, 0x0203},
        {win::WM_RBUTTONDOWN, 0x0204}, {win::WM_RBUTTONUP, 0x0205},
        {win::WM_RBUTTONDBLCLK, 0x0206}, {win::WM_MBUTTONDOWN, 0x0207},
        {win::WM_MBUTTONUP, 0x0208}, {win::WM_MBUTTONDBLCLK, 0x0209},
        {win::WM_MOUSEWHEEL, 0x020A}, {win::WM_CAPTURECHANGED, 0x0215},
        {win::WM_ENTERSIZEMOVE, 0x0231}, {win::WM_EXITSIZEMOVE, 0x0232},
        {win::WM_NCMOUSELEAVE, 0x02A2}, {win::WM_MOUSELEAVE, 0x02A3}, {win::WM_USER, 0x0400}};
    for (const Case& c : cases)
        EXPECT_EQ(c.id, c.value);
}

TEST_F(WinApiTest, ClassRegistrationRefusesBadRecords)
{
    win::WNDCLASS unnamed;
    unnamed.windowProc = recordingProc;
    EXPECT_FALSE(win::RegisterClass(unnamed));

    win::WNDCLASS withoutProc;
    withoutProc.className = u"quvtest_noproc";
    EXPECT_FALSE(win::RegisterClass(withoutProc));

    win::WNDCLASS again;
    again.className = kClass;
    again.windowProc = recordingProc;
    EXPECT_FALSE(win::RegisterClass(again));

    EXPECT_FALSE(win::UnregisterClass(u"quvtest_never_registered"));
    EXPECT_EQ(win::CreateMessageWindow(u"quvtest_never_registered", nullptr), 0u);
}

TEST_F(WinApiTest, WindowHandlesNeverLookLikeXIds)
{
    onFreshThread([] {
        Recorder recorder;
        win::HWND window = win::CreateMessageWindow(kClass, &recorder);
        ASSERT_NE(window, 0u);
        EXPECT_GE(window, 0x40000000u);
        EXPECT_TRUE(win::DestroyWindow(window));
    });
}

TEST_F(WinApiTest, PostedMessagesRunOnTheOwningThreadInOrder)
{
    Recorder recorder;
    WindowThread owner(recorder);
    ASSERT_TRUE(win::IsWindow(owner.window()));
    EXPECT_TRUE(win::PostMessage(owner.window(), win::WM_USER + 1, 0, 0));
    EXPECT_TRUE(win::PostMessage(owner.window(), win::WM_USER + 2, 0, 0));
    EXPECT_TRUE(win::PostMessage(owner.window(), win::WM_USER + 9, 7, 0));
    std::thread::id ownerId = owner.id();
    EXPECT_EQ(owner.join(), 7);

    EXPECT_EQ(recorder.seen(), (std::vector<win::UINT>{win::WM_CREATE, win::WM_USER + 1,
                                   win::WM_USER + 2, win::WM_USER + 9}));
    for (std::size_t i = 1; i < recorder.threads.size(); ++i)
        EXPECT_EQ(recorder.threads[i], ownerId);
}

TEST_F(WinApiTest, SendWaitsForTheResultBehindEarlierPosts)
{
    Recorder recorder;
    WindowThread owner(recorder);
    win::PostMessage(owner.window(), win::WM_USER + 1, 0, 0);
    EXPECT_EQ(win::SendMessage(owner.window(), win::WM_USER + 4, 0, 0), 40);
    // The send returned only after the owner handled it, so both are recorded.
    EXPECT_EQ(recorder.seen(),
        (std::vector<win::UINT>{win::WM_CREATE, win::WM_USER + 1, win::WM_USER + 4}));
    win::PostMessage(owner.window(), win::WM_USER + 9, 0, 0);
    owner.join();
}

TEST_F(WinApiTest, WindowsOfAnEndedThreadAreGone)
{
    Recorder recorder;
    WindowThread owner(recorder);
    win::HWND window = owner.window();
    win::PostMessage(window, win::WM_USER + 9, 0, 0);
    owner.join();
    EXPECT_FALSE(win::IsWindow(window));
    EXPECT_FALSE(win::PostMessage(window, win::WM_USER + 1, 0, 0));
    EXPECT_EQ(win::SendMessage(window, win::WM_USER + 3, 0, 0), 0);
}

TEST_F(WinApiTest, SendOnTheOwningThreadCallsAtOnce)
{
    onFreshThread([] {
        Recorder recorder;
        win::HWND window = win::CreateMessageWindow(kClass, &recorder);
        EXPECT_EQ(win::SendMessage(window, win::WM_USER + 5, 0, 0), 50);
        win::MSG msg;
        EXPECT_FALSE(win::PeekMessage(&msg, win::PM_REMOVE));
    });
}

TEST_F(WinApiTest, PeekLeavesOrTakesAndQuitComesLast)
{
    onFreshThread([] {
        Recorder recorder;
        win::HWND window = win::CreateMessageWindow(kClass, &recorder);
        win::MSG msg;
        EXPECT_FALSE(win::PeekMessage(&msg, win::PM_REMOVE));

        win::PostQuitMessage(3);
        win::PostMessage(window, win::WM_USER + 1, 11, 12);
        ASSERT_TRUE(win::PeekMessage(&msg, win::PM_NOREMOVE));
        EXPECT_EQ(msg.message, win::WM_USER + 1);
        ASSERT_TRUE(win::PeekMessage(&msg, win::PM_REMOVE));
        EXPECT_EQ(msg.hwnd, window);
        EXPECT_EQ(msg.message, win::WM_USER + 1);
        EXPECT_EQ(msg.wParam, 11u);
        EXPECT_EQ(msg.lParam, 12);

        ASSERT_TRUE(win::PeekMessage(&msg, win::PM_NOREMOVE));
        EXPECT_EQ(msg.message, win::WM_QUIT);
        EXPECT_EQ(win::GetMessage(&msg), 0);
        EXPECT_EQ(msg.wParam, 3u);
        EXPECT_FALSE(win::PeekMessage(&msg, win::PM_REMOVE));
    });
}

TEST_F(WinApiTest, DestroyRunsOnlyOnTheOwningThread)
{
    Recorder recorder;
    WindowThread owner(recorder);
    EXPECT_FALSE(win::DestroyWindow(owner.window()));
    EXPECT_TRUE(win::IsWindow(owner.window()));
    // WM_CLOSE's default handling destroys the window on its own thread.
    EXPECT_EQ(win::SendMessage(owner.window(), win::WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(win::IsWindow(owner.window()));
    EXPECT_EQ(win::GetWindowUserData(owner.window()), nullptr);
    owner.join();
    EXPECT_EQ(recorder.seen(),
        (std::vector<win::UINT>{win::WM_CREATE, win::WM_CLOSE, win::WM_DESTROY}));
}

TEST(MessageQueue, ClosingAnswersWaitingSendersWithZero)
{
    win::MessageQueue queue;
    // Whether the send is queued before or after the close, it must come back with 0.
    std::future<win::LRESULT> sent = std::async(std::launch::async,
        [&queue] { return queue.send(win::MSG{1, win::WM_USER, 0, 0}); });
    queue.close();
    EXPECT_EQ(sent.get(), 0);
    EXPECT_FALSE(queue.post(win::MSG{1, win::WM_USER, 0, 0}));
    win::QueuedMessage entry;
    EXPECT_FALSE(queue.next(entry, false, true));
}
