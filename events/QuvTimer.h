#pragma once
// QuvTimer: the engine's timers. Any event handler can ask for TIMER_EVENTs at
// an interval, once, a number of times or without end, under an id of its
// choosing. The one instance is the standing UPDATE_EVENT task at -10; each
// update fires the timers that fell due, earliest first, each to its own
// handler alone.
//
// Timers follow a clock (quv::getTime unless replaced) and stand still while
// suspended (the frame clock is paused). A timer that fell behind fires once
// and keeps its cadence from then on, without catch-up bursts; a timer started
// or re-armed during an update never fires in that same update.
//
// Main thread only. Handlers may start, kill and pause timers from inside
// their TIMER_EVENT: records in the running and firing lists are only marked
// when killed, so the lists being walked stay valid. Each record keeps its
// handler alive.

#include "core/EventHandler.h"

#include <osg/ref_ptr>

#include <functional>

class QuvTimer : public quv::EventHandler
{
public:
    // Seconds on the timer's clock.
    using Clock = std::function<double()>;

    QuvTimer();

    // Runs update on UPDATE_EVENT; ignores every other event.
    void handleEvent(const quv::Event& event) override;
    // Timers take no window messages.
    void handleWindowMessage(quv::WindowMessage&) override {}

    // Starts a timer due one interval from now; repeat 0 fires once, n fires
    // n + 1 times, -1 (or anything below) without end. Null is ignored; when
    // no record can be allocated nothing starts and an error is logged.
    void startTimer(double interval, quv::EventHandler* handler, int id, int repeat);
    // Stops every timer of the handler.
    void killTimers(quv::EventHandler* handler);
    // Stops the handler's timers with that id.
    void killTimer(quv::EventHandler* handler, int id);
    // true: parks the handler's running timers; false: resumes its parked
    // timers shifted by the time they were parked.
    void pauseTimers(quv::EventHandler* handler, bool pause);
    // Freezes (true) or resumes (false) every timer; resuming shifts the
    // running timers by the frozen span. Repeating the current state does nothing.
    void setSuspended(bool suspended);
    // At the start of the render loop: every timer becomes due one interval from now.
    void restart();
    // Fires the timers that are due, earliest first; nothing while suspended
    // or when called from inside a firing.
    void update();

    // Replaces the clock; an empty clock restores quv::getTime.
    void setClock(Clock clock);
    // Whether the timers are frozen.
    bool isSuspended() const { return _suspended; }

protected:
    // Frees every record, releasing the handlers.
    ~QuvTimer() override;

private:
    struct Record
    {
        bool active = true;
        int id = 0;
        int repeat = 0;          // firings still to come after the next; -1 = without end
        double interval = 0.0;
        double due = 0.0;
        double armed = 0.0;      // started or last fired, shifted by pauses
        double pausedAt = 0.0;
        Record* next = nullptr;
        osg::ref_ptr<quv::EventHandler> handler;
    };

    double now() const;
    // Into the running list by due time, after the records due strictly earlier.
    void insert(Record* record);
    // Moves every running record due by now to the tail of the firing list.
    void collectDue(double time);
    // Fires the front firing record, then re-arms or frees it.
    void fireFront(double time);
    // Frees the paused records matching the handler (and id, when given).
    void freePaused(quv::EventHandler* handler, const int* id);
    // Marks the matching running and firing records inactive.
    void markInactive(quv::EventHandler* handler, const int* id);
    static void freeList(Record*& list);

    bool _updating = false;
    bool _suspended = false;
    double _suspendTime = 0.0;
    Record* _running = nullptr;  // ascending due time
    Record* _paused = nullptr;   // most recently paused first
    Record* _firing = nullptr;   // the update's due records, earliest first
    Clock _clock;
};
