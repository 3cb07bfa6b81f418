#pragma once
// QuvInputHandler: keyboard and mouse input from the window thread, delivered
// on the main thread once per frame.
//
// The window thread calls the entry points (keyDown ... setWindowClosed); they
// update the key table and the mouse state and, while enabled, queue ready-made
// events. Once per frame the main thread's update sends one merged
// MOUSE_MOVE_EVENT when the mouse moved, then the queued events in arrival
// order, so a frame's move always precedes its buttons, wheel and keys.
//
// Threads: the motion lock guards the mouse state, the queue lock the queue.
// They are always taken in that order (a button entry point queues its event
// while holding the motion lock); update takes them one after the other. The
// key table, the enabled and closed flags and the window size are atomics
// shared outside the locks. The entry points never touch Xlib, GL or the
// event hub, which belong to the main thread: the window thread must never
// wait for it.
//
// Owned by the render surface; there is one per process.

#include "core/Event.h"
#include "core/QuvMousePointer.h"
#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <vector>

class QuvInputHandler : public quv::Referenced
{
public:
    // The mouse as the entry points left it, or as the last update saw it.
    struct MouseState
    {
        int buttonMask = 0;      // 1 left, 2 middle, 4 right
        int x = 0, y = 0;        // pixels, y counted from the bottom row
        double normX = 0.0;      // x / (width - 1); 0 while that divisor is not positive
        double normY = 0.0;      // y / (height - 1); likewise
        int rawDX = 0, rawDY = 0;     // raw motion summed since the last update
        int accelDX = 0, accelDY = 0; // accelerated motion summed since the last update
    };

    // Enabled, 1 x 1 window, no done flag, a fresh pointer ballistics object.
    QuvInputHandler();

    // ---- Entry points (window thread) ----------------------------------------

    // Marks the virtual key down (0..255 only); while enabled queues KEYDOWN_EVENT.
    void keyDown(int key, int virtualKey, int modifiers, double time);
    // Marks the virtual key up (0..255 only); while enabled queues KEYUP_EVENT.
    void keyUp(int key, int virtualKey, int modifiers, double time);
    // While enabled queues KEY_CHAR_EVENT carrying up to 4 UTF-8 bytes packed
    // from the lowest byte up, unchanged, with virtual key 0.
    void keyChar(std::uint32_t packedUtf8, int modifiers, double time);
    // Sets the button's bit and the position; while enabled queues MOUSEDOWN_EVENT.
    void mouseButtonDown(int button, int x, int y, double time);
    // Clears the button's bit and sets the position; while enabled queues MOUSEUP_EVENT.
    void mouseButtonUp(int button, int x, int y, double time);
    // As mouseButtonDown, but queues MOUSEDOWN_EVENT then DOUBLE_CLICK_EVENT.
    void mouseDoubleClick(int button, int x, int y, double time);
    // While enabled queues MOUSEWHEEL_EVENT with the notches (+1 away from the user).
    void mouseWheel(double notches, double time);
    // Adds raw and accelerated motion to the sums; (0, 0) is ignored.
    void addMouseMotion(int dx, int dy, double time);
    // Sets the pixel position (y from the bottom) and its normalised form.
    void setMousePosition(int x, int y, double time);
    // Stores the client size used for normalising.
    void setWindowSize(int width, int height);
    // Sets the done flag (when one was given) and the closed flag.
    void setWindowClosed();
    // Appends an event to the queue, taking ownership; null is ignored.
    void queueEvent(quv::Event* event);

    // ---- Main thread ----------------------------------------------------------

    // Sends the frame's merged MOUSE_MOVE_EVENT (when the mouse moved), then
    // the queued events in arrival order.
    void update();
    // Drops every queued event, zeroes the motion sums and makes the current
    // mouse state the last-update state.
    void clear();

    // Events are queued only while enabled.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    // The flag setWindowClosed raises (the viewer's done flag); null for none.
    void setDoneFlag(std::atomic<bool>* done);
    // Whether the window was closed.
    bool isClosed() const;

    // The client size in pixels.
    int getWidth() const;
    int getHeight() const;
    // Whether the virtual key is down; false outside 0..255.
    bool isKeyDown(int virtualKey) const;
    // A copy of the mouse state the entry points maintain (any thread).
    MouseState getCurrentState() const;
    // The mouse state as the last update or clear saw it (main thread).
    const MouseState& getLastUpdateState() const { return _last; }

    // A heap MOUSEDOWN_EVENT at the normalised position, mask = button, time now.
    static quv::Event* makeMouseDownEvent(int button, float x, float y);
    // A heap MOUSEUP_EVENT at the normalised position, mask 0, time now.
    static quv::Event* makeMouseUpEvent(int button, float x, float y);

protected:
    ~QuvInputHandler() override;

private:
    using Queue = std::vector<std::unique_ptr<quv::Event>>;

    // Records the key's state when the virtual key fits the table.
    void setKey(int virtualKey, bool down);
    // Queues a KeyEvent while enabled.
    void queueKey(int eventId, int key, int virtualKey, int modifiers, double time);
    // Motion lock held: sets the pixel position and its normalised form.
    void setPositionLocked(int x, int y);
    // Motion lock held: changes the button's bit and the position, then
    // queues (while enabled) one MouseEvent per id.
    void buttonLocked(int button, bool down, int x, int y, double time, std::initializer_list<int> ids);
    // Under the motion lock: takes the first-motion time, rolls the current
    // state into the last-update state; true when the mouse moved.
    bool rollState(double& firstMotion);
    // Sends the frame's merged move built from the last-update state.
    void sendMove(double time);

    Queue _queue;
    std::mutex _queueLock;
    mutable std::mutex _motionLock;

    std::atomic<bool> _enabled{true};
    std::atomic<std::atomic<bool>*> _done{nullptr};
    std::atomic<bool> _closed{false};
    std::atomic<int> _width{1};
    std::atomic<int> _height{1};

    double _firstMotion = 0.0; // 0 = no motion since the last update
    MouseState _current;
    MouseState _last;
    std::array<std::atomic<std::uint8_t>, 256> _keys{};
    osg::ref_ptr<quvmouse::Pointer> _pointer;
};
