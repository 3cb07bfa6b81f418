#pragma once
// The event kinds: quv::Event subclasses whose raisers set fields of their own.
// Each overrides exactly the getters it answers from those fields; every other
// getter keeps the record lookup of quv::Event.

#include "core/Event.h"
#include "core/EventIds.h"

// Sent once per frame: frame number, the frame's elapsed time and time stamp.
class UpdateEvent : public quv::Event
{
public:
    UpdateEvent(int frameNumber, double elapsed, double time)
        : Event(UPDATE_EVENT), frame(frameNumber), elapsedTime(elapsed), timeStamp(time) {}
    int getId() const override { return frame; }
    double getElapsed() const override { return elapsedTime; }
    double getTime() const override { return timeStamp; }
    int frame;
    double elapsedTime;
    double timeStamp;
};

// Sent after the swap when it has handlers: the clock right after the swap.
class PostSwapEvent : public quv::Event
{
public:
    explicit PostSwapEvent(double time) : Event(POST_SWAP_EVENT), timeStamp(time) {}
    double getTime() const override { return timeStamp; }
    double timeStamp;
};

// Sent on the first frame and after a resize: the surface's width and height.
class WindowSizeEvent : public quv::Event
{
public:
    WindowSizeEvent(int w, int h) : Event(WINDOW_SIZE_EVENT), width(w), height(h) {}
    int getDX() const override { return width; }
    int getDY() const override { return height; }
    int width;
    int height;
};

// Sent by a notified option change: the option's name and new value (null when erased).
class OptionEvent : public quv::Event
{
public:
    OptionEvent(const char* optionName, const char* optionValue)
        : Event(OPTION_EVENT), name(optionName), value(optionValue) {}
    const char* getMessage() const override { return name; }
    const char* getData() const override { return value; }
    const char* name;
    const char* value;
};

// Sent when an object with an id leaves: its id and object type.
class RemoveEvent : public quv::Event
{
public:
    RemoveEvent(int objectId, int objectType) : Event(REMOVE_EVENT), objectID(objectId), type(objectType) {}
    int getId() const override { return objectID; }
    int getMask() const override { return type; }
    int objectID;
    int type;
};

// Sensor buttons: the sensor id and the button.
class SensorEvent : public quv::Event
{
public:
    SensorEvent(int eventId, int sensorId, int buttonNumber)
        : Event(eventId), sensor(sensorId), button(buttonNumber) {}
    int getId() const override { return sensor; }
    int getButton() const override { return button; }
    int sensor;
    int button;
};

// Animation paths: the path id, the elapsed time and the path event's name.
class PathEvent : public quv::Event
{
public:
    PathEvent(int pathId, float elapsedTime, const char* eventName)
        : Event(PATH_EVENT), path(pathId), elapsed(elapsedTime), name(eventName) {}
    int getId() const override { return path; }
    double getElapsed() const override { return elapsed; }
    const char* getMessage() const override { return name; }
    int path;
    float elapsed;
    const char* name;
};

// Asynchronous loads: the object id, its object type and the load status.
class AsyncEvent : public quv::Event
{
public:
    AsyncEvent(int objectId, int objectType, int loadStatus)
        : Event(ASYNC_EVENT), objectID(objectId), type(objectType), status(loadStatus) {}
    int getKey() const override { return status; }
    int getId() const override { return objectID; }
    int getMask() const override { return type; }
    int objectID;
    int type;
    int status;
};

// Hotspots: the hotspot id and the position that entered it.
class HotSpotEvent : public quv::Event
{
public:
    HotSpotEvent(int hotspotId, float px, float py, float pz)
        : Event(HOTSPOT_EVENT), hotspot(hotspotId), x(px), y(py), z(pz) {}
    int getId() const override { return hotspot; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    float getZ() const override { return z; }
    int hotspot;
    float x, y, z;
};

// Keys: key symbol, time, virtual key and modifier mask.
class KeyEvent : public quv::Event
{
public:
    KeyEvent(int eventId, int keySymbol, double when, int virtualKey, int modifierMask)
        : Event(eventId), key(keySymbol), time(when), button(virtualKey), mask(modifierMask) {}
    int getKey() const override { return key; }
    double getTime() const override { return time; }
    int getButton() const override { return button; }
    int getMask() const override { return mask; }
    int key;
    double time;
    int button;
    int mask;
};

// Mouse buttons: time, button, button mask and the normalised position.
class MouseEvent : public quv::Event
{
public:
    MouseEvent(int eventId, double when, int buttonNumber, int buttonMask, float px, float py)
        : Event(eventId), time(when), button(buttonNumber), mask(buttonMask), x(px), y(py) {}
    double getTime() const override { return time; }
    int getButton() const override { return button; }
    int getMask() const override { return mask; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    double time;
    int button;
    int mask;
    float x, y;
};

// One per frame when the mouse moved: position, raw and accelerated motion.
class MouseMoveEvent : public quv::Event
{
public:
    MouseMoveEvent() : Event(MOUSE_MOVE_EVENT) {}
    double getTime() const override { return time; }
    int getMask() const override { return mask; }
    float getX() const override { return x; }
    float getY() const override { return y; }
    int getDX() const override { return dx; }
    int getDY() const override { return dy; }
    int getSize() const override { return accelDX; }
    int getPort() const override { return accelDY; }
    double time = 0.0;
    int mask = 0;
    float x = 0.0f, y = 0.0f;
    int dx = 0, dy = 0;
    int accelDX = 0, accelDY = 0;
};

// The wheel: notches (in the elapsed slot) and time.
class MouseWheelEvent : public quv::Event
{
public:
    MouseWheelEvent(double notches, double when) : Event(MOUSEWHEEL_EVENT), delta(notches), time(when) {}
    double getElapsed() const override { return delta; }
    double getTime() const override { return time; }
    double delta;
    double time;
};

// Mailbox messages: the whole text received, the sender's prefix included.
class MailboxEvent : public quv::Event
{
public:
    explicit MailboxEvent(const char* text) : Event(MAIL_EVENT), message(text) {}
    const char* getMessage() const override { return message; }
    const char* message;
};

// Network messages: the datagram's bytes (in the receiver's buffer), the
// sender's dotted address, the byte count and the listening port. Both
// texts are valid only while the event is delivered.
class NetworkEvent : public quv::Event
{
public:
    NetworkEvent(const char* datagram, const char* senderAddress, int bytes, int portNumber)
        : Event(NETWORK_EVENT), data(datagram), sender(senderAddress), size(bytes), port(portNumber) {}
    const char* getData() const override { return data; }
    const char* getMessage() const override { return sender; }
    int getSize() const override { return size; }
    int getPort() const override { return port; }
    const char* data;
    const char* sender;
    int size;
    int port;
};

// Timers: the timer id and the time since it was started or last fired.
class TimerEvent : public quv::Event
{
public:
    TimerEvent(int timerId, double elapsedTime) : Event(TIMER_EVENT), timer(timerId), elapsed(elapsedTime) {}
    int getId() const override { return timer; }
    double getElapsed() const override { return elapsed; }
    int timer;
    double elapsed;
};

// GUI hover: the node id and the hover state.
class HoverEvent : public quv::Event
{
public:
    HoverEvent(int nodeId, int state) : Event(QUV_HOVER_EVENT), node(nodeId), mask(state) {}
    int getId() const override { return node; }
    int getMask() const override { return mask; }
    int node;
    int mask;
};

// A mouse move with no position.
class DummyMouseMoveEvent : public quv::Event
{
public:
    DummyMouseMoveEvent() : Event(MOUSE_MOVE_EVENT) {}
    float getX() const override { return 0.0f; }
    float getY() const override { return 0.0f; }
};

// Media players: the media id and the media event code.
class MediaEvent : public quv::Event
{
public:
    MediaEvent(int mediaId, int code) : Event(MEDIA_EVENT), media(mediaId), mask(code) {}
    int getId() const override { return media; }
    int getMask() const override { return mask; }
    int media;
    int mask;
};
