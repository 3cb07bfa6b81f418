#pragma once
// QuvEventClassList: the handlers of one event id, in ascending priority.
//
// The list is itself a handler, so it can be handed wherever one is expected
// (the hub's dispatch callback receives it as the target of a delivery).
//
// Handlers may add and remove entries, for this list too, while a delivery
// walks it; no snapshot is taken. Two counters make that safe:
// - busy, per entry: calls of that entry's handler in progress. A busy entry
//   is never unlinked; removing it only marks it inactive, so the walk that is
//   inside its handler can always step to the next entry.
// - nesting, per list: deliveries in progress (a handler may send the same
//   event id again). Inactive entries are unlinked when the outermost delivery
//   ends.
// Any entry that is not busy is no walk's current position, so it is unlinked
// at once, and a walk that has not reached it yet never sees it.
//
// Main thread only.

#include "core/EventHandler.h"

#include <osg/ref_ptr>

#include <list>

class QuvEventClassList : public quv::EventHandler
{
public:
    // An empty list.
    QuvEventClassList() = default;
    QuvEventClassList(const QuvEventClassList&) = delete;
    QuvEventClassList& operator=(const QuvEventClassList&) = delete;

    // Window messages do not go through event lists; does nothing.
    void handleWindowMessage(quv::WindowMessage& message) override;
    // Calls the active handlers in order until one sets the event's stop mark;
    // returns at once when the list is empty or the stop mark is already set.
    void handleEvent(const quv::Event& event) override;
    // The same walk for a caller that holds its own reference to the list for
    // the whole call, so the walk takes none (the hub delivers every posted
    // event this way).
    void deliver(const quv::Event& event);

    // Adds the handler at its priority, after the entries of equal priority;
    // while a delivery runs, before a busy entry of equal priority instead, so
    // the running walk does not call it. A handler that already has an entry is
    // only re-activated: its priority and place stay. Null is ignored.
    void addHandler(quv::EventHandler* handler, int priority);
    // Removes the handler's entry, releasing the list's reference; while the
    // handler is being called the entry is only deactivated and is released
    // when the outermost delivery ends. Null or an absent handler is ignored.
    void removeHandler(quv::EventHandler* handler);

    // Number of entries, counting those deactivated and awaiting release.
    unsigned numEntries() const;
    // True when the list has at least one entry, active or awaiting release.
    bool hasEntries() const;

protected:
    // Releases every handler; only the last unref() may destroy a list.
    ~QuvEventClassList() override;

private:
    struct Entry
    {
        bool active;
        int busy;
        int priority;
        osg::ref_ptr<quv::EventHandler> handler;
    };
    using Entries = std::list<Entry>;

    // The entry of the handler, or end() when it has none.
    Entries::iterator find(quv::EventHandler* handler);
    // Where a new entry of that priority goes.
    Entries::iterator insertionPoint(int priority);
    // Unlinks every inactive entry.
    void sweep();

    bool _removalsPending = false;
    int _nesting = 0;
    Entries _entries;
};
