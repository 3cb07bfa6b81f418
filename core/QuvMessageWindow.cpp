#include "core/QuvMessageWindow.h"

#include "platform/win/WinApi.h"

#include <map>
#include <mutex>
#include <system_error>

namespace quv {

namespace {

struct ClassUsers
{
    std::mutex mutex;
    std::map<std::u16string, int> counts;
};

// Never destroyed: a message window still running at process exit releases
// its class after static destructors ran.
ClassUsers& classUsers()
{
    static ClassUsers* const users = new ClassUsers;
    return *users;
}

} // namespace

MessageWindow::MessageWindow() : _window(0) {}

MessageWindow::~MessageWindow()
{
    stop();
}

bool MessageWindow::start()
{
    if (_thread.joinable())
        return true;
    _readyEvent.reset();
    try
    {
        _thread = startThread([this] { run(); });
    }
    catch (const std::system_error&)
    {
        // Nothing would ever release the event: report at once.
        return false;
    }
    _readyEvent.block();
    if (getWindow())
        return true;
    _thread.join();
    return false;
}

void MessageWindow::stop()
{
    if (!_thread.joinable())
        return;
    win::HWND window = getWindow();
    if (window)
        win::PostMessage(window, win::WM_CLOSE, 0, 0);
    _thread.join();
}

void MessageWindow::dispatchMessage(const win::MSG& msg)
{
    // Message-only windows get no keyboard input, so there is nothing to translate.
    win::DispatchMessage(&msg);
}

win::LRESULT MessageWindow::handleMessage(win::HWND window, win::UINT message,
    win::WPARAM wParam, win::LPARAM lParam)
{
    switch (message)
    {
    case win::WM_CLOSE:
        win::DestroyWindow(window);
        return 0;
    case win::WM_DESTROY:
        win::SetWindowUserData(window, nullptr);
        win::PostQuitMessage(0);
        return 0;
    default:
        return win::DefWindowProc(window, message, wParam, lParam);
    }
}

std::thread MessageWindow::startThread(std::function<void()> body)
{
    return std::thread(std::move(body));
}

win::LRESULT MessageWindow::windowProc(win::HWND window, win::UINT message, win::WPARAM wParam,
    win::LPARAM lParam)
{
    if (message == win::WM_CREATE)
    {
        auto* create = reinterpret_cast<const win::CREATESTRUCT*>(lParam);
        if (!create || !create->lpCreateParams)
            return win::DefWindowProc(window, message, wParam, lParam);
        win::SetWindowUserData(window, create->lpCreateParams);
        return 0;
    }
    auto* self = static_cast<MessageWindow*>(win::GetWindowUserData(window));
    if (!self)
        return win::DefWindowProc(window, message, wParam, lParam);
    return self->handleMessage(window, message, wParam, lParam);
}

void MessageWindow::run()
{
    const std::u16string className = getClassName();
    _windowClass.className = className;
    _windowClass.windowProc = &MessageWindow::windowProc;
    if (registerWindowClass(_windowClass))
    {
        _window.store(win::CreateMessageWindow(className, this), std::memory_order_release);
        if (getWindow())
        {
            _readyEvent.release();
            threadStarted();
            pumpMessages();
            threadEnded();
            _window.store(0, std::memory_order_release);
        }
        unregisterWindowClass(className);
    }
    // Also releases a starter waiting after a failed registration or creation.
    _readyEvent.release();
}

void MessageWindow::pumpMessages()
{
    win::MSG msg;
    while (win::GetMessage(&msg) != 0)
        dispatchMessage(msg);
}

bool registerWindowClass(const win::WNDCLASS& windowClass)
{
    ClassUsers& users = classUsers();
    std::lock_guard<std::mutex> lock(users.mutex);
    auto known = users.counts.find(windowClass.className);
    if (known != users.counts.end())
    {
        ++known->second;
        return true;
    }
    if (!win::RegisterClass(windowClass))
        return false;
    users.counts.emplace(windowClass.className, 1);
    return true;
}

bool unregisterWindowClass(const std::u16string& className)
{
    ClassUsers& users = classUsers();
    std::lock_guard<std::mutex> lock(users.mutex);
    auto known = users.counts.find(className);
    if (known == users.counts.end() || known->second <= 0)
        return false;
    if (--known->second > 0)
        return false;
    users.counts.erase(known);
    return win::UnregisterClass(className);
}

int windowClassUsers(const std::u16string& className)
{
    ClassUsers& users = classUsers();
    std::lock_guard<std::mutex> lock(users.mutex);
    auto known = users.counts.find(className);
    return known == users.counts.end() ? 0 : known->second;
}

} // namespace quv
