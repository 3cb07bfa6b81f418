#include "events/QuvEventTarget.h"

#include "events/QuvEventManager.h"

QuvEventTarget::QuvEventTarget() = default;

// Sharing the source's table would free it twice, and handing its handlers to
// an object they never registered with would deliver them foreign events.
QuvEventTarget::QuvEventTarget(const QuvEventTarget&) {}

QuvEventTarget& QuvEventTarget::operator=(const QuvEventTarget& other)
{
    if (this != &other)
        dropTable();
    return *this;
}

QuvEventTarget::~QuvEventTarget()
{
    dropTable();
}

void QuvEventTarget::addEventHandler(int id, quv::EventHandler* handler, int priority)
{
    if (!handler)
        return;
    if (!_eventHandlers)
        _eventHandlers.reset(new EventHandlerMap);
    osg::ref_ptr<QuvEventClassList>& list = (*_eventHandlers)[id];
    if (!list)
        list = new QuvEventClassList;
    list->addHandler(handler, priority);
}

void QuvEventTarget::removeEventHandler(int id, quv::EventHandler* handler)
{
    if (!_eventHandlers || !handler)
        return;
    auto it = _eventHandlers->find(id);
    if (it == _eventHandlers->end())
        return;
    // The handler's destructor may run inside and call this object again.
    osg::ref_ptr<QuvEventClassList> list = it->second;
    list->removeHandler(handler);
    eraseIfEmpty(id, list.get());
}

void QuvEventTarget::sendEvent(const quv::Event& event, unsigned flags)
{
    if (_eventHandlers)
    {
        auto it = _eventHandlers->find(event.id);
        if (it != _eventHandlers->end())
        {
            osg::ref_ptr<QuvEventClassList> list = it->second;
            QuvEventManager::get().sendEvent(event, list.get());
            // Handlers that removed themselves while being called are released
            // only now; a list they left empty must not keep the id registered.
            eraseIfEmpty(event.id, list.get());
        }
    }
    if ((flags & SEND_TO_HUB) && !event.stop)
        QuvEventManager::get().sendEvent(event);
}

bool QuvEventTarget::getEventRegistered(int id) const
{
    if (!_eventHandlers)
        return false;
    auto it = _eventHandlers->find(id);
    return it != _eventHandlers->end() && it->second->hasEntries();
}

void QuvEventTarget::eraseIfEmpty(int id, QuvEventClassList* list)
{
    if (!_eventHandlers || list->hasEntries())
        return;
    auto it = _eventHandlers->find(id);
    if (it != _eventHandlers->end() && it->second.get() == list)
        _eventHandlers->erase(it);
}

void QuvEventTarget::dropTable()
{
    std::unique_ptr<EventHandlerMap> table = std::move(_eventHandlers);
}
