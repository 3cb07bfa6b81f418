#include "events/QuvTimer.h"

#include "core/Clock.h"
#include "core/EventKinds.h"
#include "events/QuvEventManager.h"

#include <osg/Notify>

#include <new>

namespace {

bool matches(const quv::EventHandler* handler, const int* id, quv::EventHandler* wanted, int record)
{
    return handler == wanted && (!id || *id == record);
}

} // namespace

QuvTimer::QuvTimer() = default;

QuvTimer::~QuvTimer()
{
    freeList(_running);
    freeList(_paused);
    freeList(_firing);
}

void QuvTimer::handleEvent(const quv::Event& event)
{
    if (event.id == UPDATE_EVENT)
        update();
}

void QuvTimer::setClock(Clock clock) { _clock = std::move(clock); }

double QuvTimer::now() const { return _clock ? _clock() : quv::getTime(); }

void QuvTimer::startTimer(double interval, quv::EventHandler* handler, int id, int repeat)
{
    if (!handler)
        return;
    Record* record = new (std::nothrow) Record;
    if (!record)
    {
        osg::notify(osg::FATAL) << "** ERROR: Out of memory while allocating a timer" << std::endl;
        return;
    }
    double time = now();
    record->id = id;
    record->repeat = repeat < -1 ? -1 : repeat;
    record->interval = interval;
    record->armed = time;
    record->due = time + interval;
    record->handler = handler;
    insert(record);
}

void QuvTimer::killTimers(quv::EventHandler* handler)
{
    markInactive(handler, nullptr);
    freePaused(handler, nullptr);
}

void QuvTimer::killTimer(quv::EventHandler* handler, int id)
{
    markInactive(handler, &id);
    freePaused(handler, &id);
}

void QuvTimer::pauseTimers(quv::EventHandler* handler, bool pause)
{
    double time = now();
    if (pause)
    {
        // A killed record stays where it is: in the running list it is freed
        // when it falls due, parked it would live until exit.
        for (Record** link = &_running; *link;)
        {
            Record* record = *link;
            if (record->handler.get() != handler || !record->active)
            {
                link = &record->next;
                continue;
            }
            *link = record->next;
            record->pausedAt = time;
            record->next = _paused;
            _paused = record;
        }
        return;
    }
    for (Record** link = &_paused; *link;)
    {
        Record* record = *link;
        if (record->handler.get() != handler)
        {
            link = &record->next;
            continue;
        }
        *link = record->next;
        double parked = time - record->pausedAt;
        record->due += parked;
        record->armed += parked;
        insert(record);
    }
}

void QuvTimer::setSuspended(bool suspended)
{
    if (suspended == _suspended)
        return;
    double time = now();
    if (suspended)
    {
        _suspendTime = time;
        _suspended = true;
        return;
    }
    double span = time - _suspendTime;
    for (Record* record = _running; record; record = record->next)
    {
        if (!record->active)
            continue;
        record->due += span;
        record->armed += span;
    }
    _suspended = false;
}

void QuvTimer::restart()
{
    double time = now();
    _suspendTime = time;
    Record* old = _running;
    _running = nullptr;
    while (old)
    {
        Record* record = old;
        old = old->next;
        if (record->active)
        {
            record->armed = time;
            record->due = time + record->interval;
        }
        insert(record);
    }
    for (Record* record = _paused; record; record = record->next)
    {
        record->pausedAt = record->armed = time;
        record->due = time + record->interval;
    }
}

void QuvTimer::update()
{
    if (_suspended || _updating)
        return;
    _updating = true;
    double time = now();
    collectDue(time);
    while (_firing)
        fireFront(time);
    _updating = false;
}

// ---- Steps ---------------------------------------------------------------------

void QuvTimer::insert(Record* record)
{
    if (_suspended)
    {
        record->due = _suspendTime + record->interval;
        record->armed = _suspendTime;
    }
    Record** link = &_running;
    while (*link && (*link)->due < record->due)
        link = &(*link)->next;
    record->next = *link;
    *link = record;
}

void QuvTimer::collectDue(double time)
{
    // Appending keeps the running list's order: timers due in one update fire
    // in time order, equal due times in the order the running list held them.
    Record** tail = &_firing;
    while (*tail)
        tail = &(*tail)->next;
    while (_running && _running->due <= time)
    {
        Record* record = _running;
        _running = record->next;
        record->next = nullptr;
        *tail = record;
        tail = &record->next;
    }
}

void QuvTimer::fireFront(double time)
{
    Record* record = _firing;
    if (record->active)
    {
        TimerEvent event(record->id, time - record->armed);
        QuvEventManager::get().sendEvent(event, record->handler.get());
    }
    // The handler may have killed timers meanwhile; the record itself stays in
    // the firing list until here, so its successor is read only now.
    _firing = record->next;
    if (record->repeat != 0 && record->active)
    {
        if (record->repeat != -1)
            --record->repeat;
        record->due += record->interval;
        if (record->due < time)
            record->due = time;
        record->armed = time;
        insert(record);
        return;
    }
    delete record;
}

void QuvTimer::freePaused(quv::EventHandler* handler, const int* id)
{
    for (Record** link = &_paused; *link;)
    {
        Record* record = *link;
        if (!matches(record->handler.get(), id, handler, record->id))
        {
            link = &record->next;
            continue;
        }
        *link = record->next;
        delete record;
    }
}

void QuvTimer::markInactive(quv::EventHandler* handler, const int* id)
{
    for (Record* list : {_running, _firing})
        for (Record* record = list; record; record = record->next)
            if (matches(record->handler.get(), id, handler, record->id))
                record->active = false;
}

void QuvTimer::freeList(Record*& list)
{
    while (list)
    {
        Record* record = list;
        list = record->next;
        delete record;
    }
}
