#include "gui/DrawImageEventHandler.h"

#include "core/Clock.h"
#include "gui/QuvResourceData.h"
#include "platform/Encoding.h"
#include "platform/win/WinMessages.h"
#include "platform/x11/WindowConnection.h"
#include "render/QuvMonitorList.h"
#include "render/producer/RenderSurface.h"

#include <osg/ref_ptr>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>

namespace {

namespace win = quv::win;
using quv::x11::Rect;
using quv::x11::Rgb;

const Rgb kBackground{245, 245, 245};
const Rgb kTextColour{120, 120, 120};
// Fontconfig tries the families in order.
const char* const kStatusFont = "Segoe UI,DejaVu Sans:pixelsize=24";
constexpr int kDotCount = 5;
constexpr int kDotSize = 5;
// Larger than any client area: "everything".
const Rect kWholeWindow{0, 0, 32767, 32767};

} // namespace

DrawImageEventHandler::DrawImageEventHandler(win::HWND window) : _window(window), _lines(1)
{
    enumerateMonitors(_monitors);
}

DrawImageEventHandler::~DrawImageEventHandler()
{
    // Not released on the window thread: the connection is gone or going, and
    // its objects go with it; freeing them here would use another thread's connection.
    if (_buffer)
        _buffer->abandon();
}

bool DrawImageEventHandler::attach()
{
    Producer::RenderSurface* surface = Producer::RenderSurface::findSurface(_window);
    osg::ref_ptr<DrawImageEventHandler> self = this;
    return surface && surface->runOnWindowThread([self](quv::x11::WindowConnection& c) { self->setUp(c); });
}

void DrawImageEventHandler::detach()
{
    Producer::RenderSurface* surface = Producer::RenderSurface::findSurface(_window);
    osg::ref_ptr<DrawImageEventHandler> self = this;
    if (!surface)
        return;
    // Waited for, with a bound: a paint still queued on the window thread
    // would otherwise land on the window after the render loop's first frame.
    auto released = std::make_shared<std::promise<void>>();
    std::future<void> done = released->get_future();
    if (surface->runOnWindowThread([self, released](quv::x11::WindowConnection& c) {
            self->release(c);
            released->set_value();
        }))
        done.wait_for(std::chrono::seconds(1));
}

void DrawImageEventHandler::setLines(const std::vector<std::string>& lines)
{
    std::vector<std::u16string> wide;
    wide.reserve(lines.size());
    for (const std::string& line : lines)
        wide.push_back(quv::toWide(line));
    std::lock_guard<std::mutex> lock(_linesLock);
    if (wide.size() != _lines.size())
        _lineCountChanged = true;
    _lines = std::move(wide);
    _linesChanged = true;
}

std::vector<std::u16string> DrawImageEventHandler::lines() const
{
    std::lock_guard<std::mutex> lock(_linesLock);
    return _lines;
}

// ---- Window thread ---------------------------------------------------------------

void DrawImageEventHandler::setUp(quv::x11::WindowConnection& connection)
{
    if (_connection)
        return;
    _connection = &connection;
    _buffer = std::make_unique<quv::x11::PaintBuffer>(connection.display(), _window);
    layout(static_cast<int>(lines().size()));
    invalidateAll();
    connection.setTimer(_window, kRefreshTimer, kRefreshMilliseconds);
}

void DrawImageEventHandler::release(quv::x11::WindowConnection& connection)
{
    connection.killTimer(_window, kRefreshTimer);
    _buffer.reset();
    _connection = nullptr;
}

void DrawImageEventHandler::layout(int lineCount)
{
    _laidOutLines = lineCount;
    Rect client;
    if (!_buffer || !_connection || !quv::x11::windowGeometry(_connection->display(), _window, false, client))
    {
        _panels.clear();
        return;
    }
    const Rect frame = quv::x11::frameExtents(_connection->display(), _window);
    client.x += frame.x;
    client.y += frame.y;
    _panels = layoutSplashPanels(client, _monitors, lineCount);
}

void DrawImageEventHandler::invalidate(const Rect& rect)
{
    _damage.add(rect);
    postPaint();
}

void DrawImageEventHandler::invalidateAll() { invalidate(kWholeWindow); }

void DrawImageEventHandler::postPaint()
{
    if (_paintPosted || !_connection)
        return;
    _paintPosted = _connection->post(_window, win::WM_PAINT, kOwnPaint, 0);
}

void DrawImageEventHandler::refresh()
{
    for (const SplashPanel& panel : _panels)
        invalidate(panel.dots);
    bool countChanged = false, changed = false;
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(_linesLock);
        countChanged = _lineCountChanged;
        changed = _linesChanged;
        _lineCountChanged = _linesChanged = false;
        count = static_cast<int>(_lines.size());
    }
    if (countChanged)
    {
        for (const SplashPanel& panel : _panels)
            invalidate(panel.text);
        layout(count);
    }
    if (changed || countChanged)
        for (const SplashPanel& panel : _panels)
            invalidate(panel.text);
}

void DrawImageEventHandler::loadLogo()
{
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    if (decodeBitmapResource(loadResourceData(kSplashLogoResource, u"BITMAP"), rgb, width, height))
        _buffer->setImage(rgb, width, height);
}

void DrawImageEventHandler::paint()
{
    if (_firstPaint)
    {
        _firstPaint = false;
        _damage.add(kWholeWindow);
    }
    _buffer->openFont(kStatusFont);
    if (!_buffer->hasImage())
        loadLogo();
    const double now = quv::getTime();
    if (_startTime == 0.0)
        _startTime = now;
    const double phase = std::fmod(now - _startTime, kSplashDotCycle);
    std::vector<std::string> lines;
    for (const std::u16string& line : this->lines())
        lines.push_back(quv::toUtf8(line));
    if (!_buffer->ensureBackBuffer())
    {
        _buffer->closeFont();
        return;
    }
    const quv::x11::DamageRegion region = _damage.take();
    _buffer->clipTo(region);
    _buffer->fillRect(kWholeWindow, kBackground);
    for (const SplashPanel& panel : _panels)
    {
        if (_panels.size() > 1)
            _buffer->clipTo(region, panel.panel);
        _buffer->drawImage(panel.logoX, panel.logoY);
        for (int i = 0; i < kDotCount; ++i)
        {
            const SplashDot dot = splashDot(phase, i);
            if (dot.shown)
                _buffer->fillEllipse({panel.dots.x + dot.offset, panel.dots.y, kDotSize, panel.dots.height}, dot.colour);
        }
        // The text follows the line count it was laid out for; a change shows at the next refresh.
        for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < _laidOutLines; ++i)
            _buffer->drawText(lines[i],
                              {panel.text.x + kSplashLineIndent * static_cast<int>(i),
                               panel.text.y + kSplashLineHeight * static_cast<int>(i),
                               panel.panel.x + panel.panel.width - (panel.text.x + kSplashLineIndent * static_cast<int>(i)),
                               kSplashLineHeight},
                              kTextColour);
    }
    _buffer->copyToWindow(region);
    // Not kept between paints: a font left open when the process ends holds
    // fontconfig's caches, which the text nodes' lookup releases at exit.
    _buffer->closeFont();
}

void DrawImageEventHandler::handleWindowMessage(quv::WindowMessage& message)
{
    if (!_buffer)
        return;
    switch (message.message)
    {
    case win::WM_PAINT:
        if (message.wParam == kOwnPaint)
            _paintPosted = false;
        else
            _damage.add(kWholeWindow); // an exposure: its area is not known here
        paint();
        message.handled = true;
        message.result = 0;
        break;
    case win::WM_SIZE:
        _buffer->dropBackBuffer();
        layout(_laidOutLines);
        invalidateAll();
        break;
    case win::WM_MOVE:
        layout(_laidOutLines);
        invalidateAll();
        break;
    case win::WM_TIMER:
        if (message.wParam != kRefreshTimer)
            break;
        refresh();
        message.handled = true;
        message.result = 0;
        break;
    default: break;
    }
}
