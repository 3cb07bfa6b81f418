#pragma once
// DrawImageEventHandler: the default splash's painter. It paints the logo,
// five animated dots and the status lines into the main window, one set per
// monitor the window covers, on the window's own thread: it subscribes to
// WM_PAINT, WM_SIZE, WM_MOVE and WM_TIMER in the window-message registry,
// refreshes every 30 ms from a window timer, and paints through an
// off-screen copy of the client area. The lines come from the main thread
// and are kept under a lock.
//
// Life: made and attached on the main thread (attach starts the work on the
// window thread), detached there when the splash ends (the window thread then
// stops the timer and frees the X objects).

#include "core/EventHandler.h"
#include "gui/SplashLayout.h"
#include "platform/x11/PaintBuffer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quv {
namespace x11 {
class WindowConnection;
}
} // namespace quv

class DrawImageEventHandler : public quv::EventHandler
{
public:
    // The refresh timer's id, and its period.
    static constexpr unsigned kRefreshTimer = 0x5350;
    static constexpr unsigned kRefreshMilliseconds = 30;
    // wParam of the WM_PAINT the painter posts itself (an exposure's is 0).
    static constexpr quv::win::WPARAM kOwnPaint = 0x5350;

    // A painter for the window; finds the monitors' rectangles.
    explicit DrawImageEventHandler(quv::win::HWND window);

    // Main thread: starts the timer and the first paint on the window thread;
    // false when the window has no surface to run on.
    bool attach();
    // Main thread: stops the timer and frees the X objects on the window thread.
    void detach();

    // Any thread: the lines to show, first line first.
    void setLines(const std::vector<std::string>& lines);
    // The lines as stored (UTF-16), for inspection.
    std::vector<std::u16string> lines() const;
    quv::win::HWND window() const { return _window; }

    // Window thread: paints, follows the window's size and position, refreshes.
    void handleWindowMessage(quv::WindowMessage& message) override;
    void handleEvent(const quv::Event&) override {}

protected:
    // Leaves X objects never freed on the window thread to the connection's end.
    ~DrawImageEventHandler() override;

private:
    void setUp(quv::x11::WindowConnection& connection);
    void release(quv::x11::WindowConnection& connection);
    void layout(int lineCount);
    void invalidate(const quv::x11::Rect& rect);
    void invalidateAll();
    void postPaint();
    void refresh();
    void paint();
    void loadLogo();

    const quv::win::HWND _window;
    std::vector<quv::x11::Rect> _monitors; // desktop rectangles, found once

    // Window thread only.
    quv::x11::WindowConnection* _connection = nullptr;
    std::unique_ptr<quv::x11::PaintBuffer> _buffer;
    quv::x11::DamageRegion _damage;
    std::vector<SplashPanel> _panels;
    int _laidOutLines = 1;
    bool _firstPaint = true;
    bool _paintPosted = false;
    double _startTime = 0.0;

    // Shared with the main thread.
    mutable std::mutex _linesLock;
    std::vector<std::u16string> _lines;
    bool _linesChanged = false;
    bool _lineCountChanged = false;
};
