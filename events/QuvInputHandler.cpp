#include "events/QuvInputHandler.h"

#include "core/Clock.h"
#include "core/EventKinds.h"
#include "events/QuvEventManager.h"
#include "gui/QuvGUICanvas.h"

namespace {

// A position over a divisor of width - 1 or height - 1; a window of one pixel
// (or none, while minimised) would otherwise divide by zero or flip the sign.
double normalise(int pixel, int size)
{
    int divisor = size - 1;
    return divisor > 0 ? static_cast<double>(pixel) / divisor : 0.0;
}

} // namespace

QuvInputHandler::QuvInputHandler() : _pointer(quvmouse::createPointer())
{
    for (auto& key : _keys)
        key.store(0, std::memory_order_relaxed);
    if (_pointer.valid())
        _pointer->reset();
}

QuvInputHandler::~QuvInputHandler() { clear(); }

// ---- Entry points --------------------------------------------------------------

void QuvInputHandler::keyDown(int key, int virtualKey, int modifiers, double time)
{
    setKey(virtualKey, true);
    queueKey(KEYDOWN_EVENT, key, virtualKey, modifiers, time);
}

void QuvInputHandler::keyUp(int key, int virtualKey, int modifiers, double time)
{
    setKey(virtualKey, false);
    queueKey(KEYUP_EVENT, key, virtualKey, modifiers, time);
}

void QuvInputHandler::keyChar(std::uint32_t packedUtf8, int modifiers, double time)
{
    // The key field is 32 bits wide: a four-byte sequence keeps its bit pattern.
    queueKey(KEY_CHAR_EVENT, static_cast<int>(packedUtf8), 0, modifiers, time);
}

void QuvInputHandler::mouseButtonDown(int button, int x, int y, double time)
{
    std::lock_guard<std::mutex> motion(_motionLock);
    buttonLocked(button, true, x, y, time, {MOUSEDOWN_EVENT});
}

void QuvInputHandler::mouseButtonUp(int button, int x, int y, double time)
{
    std::lock_guard<std::mutex> motion(_motionLock);
    buttonLocked(button, false, x, y, time, {MOUSEUP_EVENT});
}

void QuvInputHandler::mouseDoubleClick(int button, int x, int y, double time)
{
    std::lock_guard<std::mutex> motion(_motionLock);
    buttonLocked(button, true, x, y, time, {MOUSEDOWN_EVENT, DOUBLE_CLICK_EVENT});
}

void QuvInputHandler::mouseWheel(double notches, double time)
{
    if (isEnabled())
        queueEvent(new MouseWheelEvent(notches, time));
}

void QuvInputHandler::addMouseMotion(int dx, int dy, double time)
{
    if (dx == 0 && dy == 0)
        return;
    // The ballistics keep a history and are fed only from this thread, so they
    // stay outside the lock the main thread's update contends for.
    int ax = dx, ay = dy;
    if (_pointer.valid())
        _pointer->move(dx, dy, ax, ay);
    std::lock_guard<std::mutex> motion(_motionLock);
    _current.rawDX += dx;
    _current.rawDY += dy;
    _current.accelDX += ax;
    _current.accelDY += ay;
    if (_firstMotion == 0.0)
        _firstMotion = time;
}

void QuvInputHandler::setMousePosition(int x, int y, double time)
{
    std::lock_guard<std::mutex> motion(_motionLock);
    setPositionLocked(x, y);
    if (_firstMotion == 0.0)
        _firstMotion = time;
}

void QuvInputHandler::setWindowSize(int width, int height)
{
    _width.store(width, std::memory_order_relaxed);
    _height.store(height, std::memory_order_relaxed);
}

void QuvInputHandler::setWindowClosed()
{
    if (std::atomic<bool>* done = _done.load(std::memory_order_acquire))
        done->store(true);
    _closed.store(true);
}

void QuvInputHandler::queueEvent(quv::Event* event)
{
    if (!event)
        return;
    std::unique_ptr<quv::Event> owned(event);
    std::lock_guard<std::mutex> queue(_queueLock);
    _queue.push_back(std::move(owned));
}

// ---- Main thread ---------------------------------------------------------------

void QuvInputHandler::update()
{
    Queue arrived;
    {
        std::lock_guard<std::mutex> queue(_queueLock);
        arrived.swap(_queue);
    }
    double firstMotion = 0.0;
    if (rollState(firstMotion))
        sendMove(firstMotion);
    QuvEventManager& hub = QuvEventManager::get();
    for (auto& event : arrived)
    {
        hub.sendEvent(*event);
        event.reset();
    }
}

void QuvInputHandler::clear()
{
    Queue dropped;
    {
        std::lock_guard<std::mutex> queue(_queueLock);
        dropped.swap(_queue);
    }
    std::lock_guard<std::mutex> motion(_motionLock);
    _current.rawDX = _current.rawDY = 0;
    _current.accelDX = _current.accelDY = 0;
    _last = _current;
}

void QuvInputHandler::setEnabled(bool enabled) { _enabled.store(enabled); }

bool QuvInputHandler::isEnabled() const { return _enabled.load(); }

void QuvInputHandler::setDoneFlag(std::atomic<bool>* done) { _done.store(done, std::memory_order_release); }

bool QuvInputHandler::isClosed() const { return _closed.load(); }

int QuvInputHandler::getWidth() const { return _width.load(std::memory_order_relaxed); }

int QuvInputHandler::getHeight() const { return _height.load(std::memory_order_relaxed); }

bool QuvInputHandler::isKeyDown(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < static_cast<int>(_keys.size()) &&
           _keys[static_cast<std::size_t>(virtualKey)].load(std::memory_order_relaxed) != 0;
}

QuvInputHandler::MouseState QuvInputHandler::getCurrentState() const
{
    std::lock_guard<std::mutex> motion(_motionLock);
    return _current;
}

quv::Event* QuvInputHandler::makeMouseDownEvent(int button, float x, float y)
{
    return new MouseEvent(MOUSEDOWN_EVENT, quv::getTime(), button, button, x, y);
}

quv::Event* QuvInputHandler::makeMouseUpEvent(int button, float x, float y)
{
    return new MouseEvent(MOUSEUP_EVENT, quv::getTime(), button, 0, x, y);
}

// ---- Steps ---------------------------------------------------------------------

void QuvInputHandler::setKey(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < static_cast<int>(_keys.size()))
        _keys[static_cast<std::size_t>(virtualKey)].store(down ? 1 : 0, std::memory_order_relaxed);
}

void QuvInputHandler::queueKey(int eventId, int key, int virtualKey, int modifiers, double time)
{
    if (isEnabled())
        queueEvent(new KeyEvent(eventId, key, time, virtualKey, modifiers));
}

void QuvInputHandler::setPositionLocked(int x, int y)
{
    _current.x = x;
    _current.y = y;
    _current.normX = normalise(x, getWidth());
    _current.normY = normalise(y, getHeight());
}

void QuvInputHandler::buttonLocked(int button, bool down, int x, int y, double time,
                                   std::initializer_list<int> ids)
{
    if (down)
        _current.buttonMask |= button;
    else
        _current.buttonMask &= ~button;
    setPositionLocked(x, y);
    if (!isEnabled())
        return;
    float nx = static_cast<float>(_current.normX);
    float ny = static_cast<float>(_current.normY);
    for (int id : ids)
        queueEvent(new MouseEvent(id, time, button, _current.buttonMask, nx, ny));
}

bool QuvInputHandler::rollState(double& firstMotion)
{
    std::lock_guard<std::mutex> motion(_motionLock);
    firstMotion = _firstMotion;
    _firstMotion = 0.0;
    bool moved = _current.rawDX != 0 || _current.rawDY != 0 || _last.normX != _current.normX ||
                 _last.normY != _current.normY;
    _last = _current;
    _current.rawDX = _current.rawDY = 0;
    _current.accelDX = _current.accelDY = 0;
    return moved;
}

void QuvInputHandler::sendMove(double time)
{
    MouseMoveEvent move;
    move.mask = _last.buttonMask;
    move.dx = _last.rawDX;
    move.dy = _last.rawDY;
    move.accelDX = _last.accelDX;
    move.accelDY = _last.accelDY;
    move.x = static_cast<float>(_last.normX);
    move.y = static_cast<float>(_last.normY);
    move.time = time;
    QuvGUICanvas::updateCursors(move);
    QuvEventManager::get().sendEvent(move);
}
