#include "platform/win/WinApi.h"

#include "platform/win/MessageQueue.h"

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace quv {
namespace win {

namespace {

struct WindowRecord
{
    std::shared_ptr<MessageQueue> queue;
    std::thread::id owner;
    WNDPROC windowProc = nullptr;
    void* userData = nullptr;
};

struct Tables
{
    std::mutex mutex;
    std::map<std::u16string, WNDPROC> classes;
    std::map<HWND, WindowRecord> windows;
    HWND nextWindow = 0x40000000;
};

// Never destroyed: a thread that ends during process exit may still forget
// its windows here after static destructors ran.
Tables& tables()
{
    static Tables* const instance = new Tables;
    return *instance;
}

void forgetWindowsOf(const MessageQueue* queue)
{
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    for (auto it = t.windows.begin(); it != t.windows.end();)
        it = it->second.queue.get() == queue ? t.windows.erase(it) : std::next(it);
}

// The calling thread's queue. Its windows are forgotten before the queue
// closes, so no poster finds it again once it refuses messages.
struct ThreadQueue
{
    std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    ~ThreadQueue()
    {
        forgetWindowsOf(queue.get());
        queue->close();
    }
};

const std::shared_ptr<MessageQueue>& currentQueue()
{
    thread_local ThreadQueue threadQueue;
    return threadQueue.queue;
}

bool findWindow(HWND window, WindowRecord& record)
{
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.windows.find(window);
    if (it == t.windows.end())
        return false;
    record = it->second;
    return true;
}

// Takes the calling thread's next message, handing sent ones to their window
// on the way; false when `wait` is clear and nothing is queued.
bool takeMessage(MSG& msg, bool wait, bool remove)
{
    MessageQueue& queue = *currentQueue();
    QueuedMessage entry;
    for (;;)
    {
        if (!queue.next(entry, wait, remove))
            return false;
        if (!entry.reply)
            break;
        entry.reply->complete(DispatchMessage(&entry.msg));
    }
    msg = entry.msg;
    return true;
}

} // namespace

bool RegisterClass(const WNDCLASS& windowClass)
{
    if (windowClass.className.empty() || !windowClass.windowProc)
        return false;
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.classes.emplace(windowClass.className, windowClass.windowProc).second;
}

bool UnregisterClass(const std::u16string& className)
{
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.classes.erase(className) > 0;
}

HWND CreateMessageWindow(const std::u16string& className, void* createParam)
{
    WindowRecord record;
    record.queue = currentQueue();
    record.owner = std::this_thread::get_id();
    HWND window = 0;
    {
        Tables& t = tables();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto found = t.classes.find(className);
        if (found == t.classes.end())
            return 0;
        record.windowProc = found->second;
        window = t.nextWindow++;
        t.windows.emplace(window, record);
    }
    CREATESTRUCT create;
    create.lpCreateParams = createParam;
    record.windowProc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    return window;
}

bool DestroyWindow(HWND window)
{
    WindowRecord record;
    if (!findWindow(window, record) || record.owner != std::this_thread::get_id())
        return false;
    record.windowProc(window, WM_DESTROY, 0, 0);
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.windows.erase(window);
    return true;
}

bool IsWindow(HWND window)
{
    WindowRecord record;
    return findWindow(window, record);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

void SetWindowUserData(HWND window, void* data)
{
    Tables& t = tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.windows.find(window);
    if (it != t.windows.end())
        it->second.userData = data;
}

void* GetWindowUserData(HWND window)
{
    WindowRecord record;
    return findWindow(window, record) ? record.userData : nullptr;
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord record;
    if (!findWindow(window, record))
        return false;
    return record.queue->post(MSG{window, message, wParam, lParam});
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRecord record;
    if (!findWindow(window, record))
        return 0;
    // Queuing to ourselves would wait for a message only we could take out.
    if (record.owner == std::this_thread::get_id())
        return record.windowProc(window, message, wParam, lParam);
    return record.queue->send(MSG{window, message, wParam, lParam});
}

int GetMessage(MSG* msg)
{
    if (!takeMessage(*msg, true, true))
        *msg = MSG{0, WM_QUIT, 0, 0};
    return msg->message == WM_QUIT ? 0 : 1;
}

bool PeekMessage(MSG* msg, UINT removeFlags)
{
    return takeMessage(*msg, false, (removeFlags & PM_REMOVE) != 0);
}

void PostQuitMessage(int exitCode)
{
    currentQueue()->postQuit(exitCode);
}

LRESULT DispatchMessage(const MSG* msg)
{
    WindowRecord record;
    if (!findWindow(msg->hwnd, record))
        return 0;
    return record.windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

} // namespace win
} // namespace quv
