#pragma once
// PyEventHandler: the core event handler behind a script event class. It maps
// event ids to script callables, registers itself with the event hub for each
// id, owns the timers and window-message subscriptions of its class, and
// calls the script by the handler-call rule.
//
// PyProfileEventHandler brackets each call for the frame profiler.

#include "bridge/PythonApi.h"

#include "core/EventHandler.h"

#include <atomic>
#include <map>

class PyEventHandler : public quv::EventHandler
{
public:
    PyEventHandler() = default;
    // Releases the callables still registered (under the interpreter lock).
    ~PyEventHandler() override;

    // Window thread: for a subscribed message, calls the callable of
    // "WINDOW_EVENT" with an event object (hWnd, message, wParam, lParam, each
    // the low 32 bits as a signed int); a result other than None that reads as
    // an integer marks the message handled with that result.
    void handleWindowMessage(quv::WindowMessage& message) override;
    // In the controlling context, calls the id's callable when both switches are on.
    void handleEvent(const quv::Event& event) override;

    // With a callable: replaces the id's callable, registers with the hub at
    // the priority and counts it. With null: unregisters and forgets the id's
    // callable; an id without one is left alone. Interpreter lock held.
    void setCallback(int eventId, PyObject* callable, int priority);
    // Unregisters from every id and releases every callable. Interpreter lock held.
    void clearCallbacks();
    // The id's callable (borrowed), or null.
    PyObject* callback(int eventId) const;

    // Starts the timer with the hub; it starts paused while this handler is disabled.
    void startTimer(int timerId, double interval, int repeat);
    void killTimer(int timerId);
    // Window-message subscriptions through the engine.
    void addWindowMessage(unsigned message);
    void removeWindowMessage(unsigned message);
    void clearWindowMessages();

    // Follows the event class's active state; pauses or resumes the timers.
    void setEnabled(bool enabled);
    bool enabled() const { return _enabled; }

    // The script's switch of command 376 (true at start).
    std::atomic<bool> callbacksEnabled{true};

private:
    std::atomic<bool> _enabled{true};
    // Event id -> callable; one reference each.
    std::map<int, PyObject*> _callbacks;
};

class PyProfileEventHandler : public PyEventHandler
{
public:
    // The base delivery inside the profiler's script bracket.
    void handleEvent(const quv::Event& event) override;
};
