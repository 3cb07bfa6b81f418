#pragma once
// QuvEventManager: the process-wide event hub.
//
// It keeps the event names and ids, one handler list per event id that has
// handlers, the queues through which other threads hand events and handler
// calls to the main thread, and an optional callback that wraps every
// delivery.
//
// Ids 0 to 38 are built in (core/EventIds.h; 36 has no name). Any other name
// gets an id on first lookup, counting up from 200; a name keeps its id for the
// life of the process.
//
// Threads: postEvent, postHandler and the name lookups may be called from any
// thread. Everything else (registration, sending, flushing) belongs to the main
// thread and takes no lock.

#include "core/Event.h"
#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Referenced.h"
#include "events/QuvEventClassList.h"

#include <osg/ref_ptr>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QuvEventManager
{
public:
    // Wraps deliveries (the script bridge installs one). It replaces the direct
    // call: dispatch must call target->handleEvent(event) exactly once itself,
    // and the hub delivers nothing further.
    class Callback : public quv::Referenced
    {
    public:
        // The target of a delivery is the list of the event's id.
        static constexpr int KIND_LIST = 1;
        // The target is one handler, or an object's list.
        static constexpr int KIND_TARGET = 2;

        // Delivers the event to the target; kind is KIND_LIST or KIND_TARGET.
        virtual void dispatch(const quv::Event& event, quv::EventHandler* target, int kind) = 0;
    };

    // The single instance, made on the first call and destroyed at process exit.
    static QuvEventManager& get();

    QuvEventManager(const QuvEventManager&) = delete;
    QuvEventManager& operator=(const QuvEventManager&) = delete;

    // Registers the handler for the id at the priority (lower runs first); a
    // handler already registered for the id keeps its place and priority. Null
    // is ignored.
    void addHandler(int id, quv::EventHandler* handler, int priority);
    // Unregisters the handler from the id (deferred while it is being called);
    // an unknown id, unknown handler or null does nothing.
    void removeHandler(int id, quv::EventHandler* handler);
    // Unregisters the handler from every id.
    void removeHandler(quv::EventHandler* handler);

    // Delivers the event now to the handlers of its id, through the callback
    // when one is installed; does nothing, callback included, when the id has
    // no handlers.
    void sendEvent(const quv::Event& event);
    // Delivers the event now to the target only, through the callback when one
    // is installed. The target must not be null.
    void sendEvent(const quv::Event& event, quv::EventHandler* target);

    // Any thread: queues the event for the next flush. The hub owns it from now
    // on and deletes it after sending or discarding it. Null is ignored.
    void postEvent(quv::Event* event);
    // Any thread: queues a call of the handler for the next flush, holding a
    // reference until then. Null is ignored.
    void postHandler(quv::EventHandler* handler);
    // Sends the events posted so far in posting order and deletes them, then
    // calls the posted handlers with one empty event of id 0; with send false
    // deletes the events and releases the handlers without delivering anything.
    // What is posted meanwhile waits for the next flush.
    void flushPostedEvents(bool send);

    // Discards everything posted, then drops every handler list.
    void clearHandlers();

    // Any thread: the id of the name, giving an unknown name the next free id
    // (200 upwards). Names are case-sensitive.
    int getEventID(const std::string& name);
    // Any thread: the name of the id; null when the id has none (36, ids never
    // assigned). The text lives as long as the hub.
    const char* getEventName(int id) const;

    // True when the id has at least one registered handler.
    bool eventRegistered(int id) const;
    // Number of handlers registered for the id, counting those removed during
    // a delivery that is still running; 0 for an id without handlers.
    unsigned numRegistered(int id) const;

    // Installs the callback (taking a reference) or removes it with null; the
    // previous one is released.
    void setCallback(Callback* callback);
    // The installed callback, null when none.
    Callback* getCallback();
    // The installed callback, null when none.
    const Callback* getCallback() const;

private:
    using Lists = std::map<int, osg::ref_ptr<QuvEventClassList>>;

    // Enters the built-in names.
    QuvEventManager();
    // Releases the callback, posted handlers and lists without delivering
    // anything, and deletes the posted events.
    ~QuvEventManager();

    // Drops the id's list when it is still the given one and has no entries left.
    void eraseIfEmpty(int id, QuvEventClassList* list);
    // sendEvent's delivery to the id's list, which the caller holds a
    // reference to for the whole call.
    void deliver(const quv::Event& event, QuvEventClassList& list);

    Lists _lists;

    mutable std::mutex _namesMutex;
    std::map<std::string, int> _names;
    int _nextId;

    std::mutex _postMutex;
    // Set under the post lock when something is queued, so that a flush with
    // nothing posted takes no lock.
    std::atomic<bool> _posted{false};
    std::vector<std::unique_ptr<quv::Event>> _postedEvents;
    // The emptied queue of the last flush, kept with its capacity for the next
    // one, so that posting a burst of events does not grow (and later free) a
    // new array every frame. Main thread only.
    std::vector<std::unique_ptr<quv::Event>> _spareEvents;
    std::vector<osg::ref_ptr<quv::EventHandler>> _postedHandlers;

    osg::ref_ptr<Callback> _callback;
};
