#pragma once
// QuvEventTarget: handler lists of one object's own, so that a receiver can
// listen to one button rather than to every button event. Mixed into scene
// nodes, textures and extension nodes.
//
// Lists follow the hub's rules (QuvEventClassList): ascending priority, equal
// priorities in registration order, removal deferred while the handler is
// being called. Deliveries go through the hub's single-target path, so its
// dispatch callback sees them as well.
//
// The table is made by the first addEventHandler; an object that never gets a
// handler allocates nothing. A copy starts with no handlers: handlers are
// registered with one object, not with its value.
//
// Main thread only. The object must outlive any delivery of its lists.

#include "core/Event.h"
#include "core/EventHandler.h"
#include "events/QuvEventClassList.h"

#include <osg/ref_ptr>

#include <map>
#include <memory>

class QuvEventTarget
{
public:
    // Bit of sendEvent's flags: pass the event on to the hub's handlers of its
    // id after the object's own, unless one of them set the stop mark.
    static constexpr unsigned SEND_TO_HUB = 1u;

    // No handlers, no table.
    QuvEventTarget();
    // The copy has no handlers.
    QuvEventTarget(const QuvEventTarget& other);
    // Drops this object's handlers; the source's are not copied.
    QuvEventTarget& operator=(const QuvEventTarget& other);
    // Drops every list, releasing the handlers.
    virtual ~QuvEventTarget();

    // Registers the handler for the id on this object, with the hub's ordering
    // rules; a handler already registered for the id keeps its place and
    // priority. Null is ignored.
    virtual void addEventHandler(int id, quv::EventHandler* handler, int priority);
    // Unregisters the handler from the id on this object (deferred while it is
    // being called); an unknown id, unknown handler or null does nothing.
    virtual void removeEventHandler(int id, quv::EventHandler* handler);
    // Delivers the event to this object's handlers of its id, then, when flags
    // has SEND_TO_HUB and the stop mark is still clear, to the hub's.
    virtual void sendEvent(const quv::Event& event, unsigned flags);

    // True when this object has a handler for the id, counting one removed
    // during a delivery that is still running.
    bool getEventRegistered(int id) const;

protected:
    using EventHandlerMap = std::map<int, osg::ref_ptr<QuvEventClassList>>;

    // Null until the first handler is added.
    std::unique_ptr<EventHandlerMap> _eventHandlers;

private:
    // Drops the id's list when it is still the given one and has no entries left.
    void eraseIfEmpty(int id, QuvEventClassList* list);
    // Frees the table; handlers released meanwhile find it already gone.
    void dropTable();
};
