#include "events/QuvEventClassList.h"

#include <algorithm>

QuvEventClassList::~QuvEventClassList() = default;

void QuvEventClassList::handleWindowMessage(quv::WindowMessage&) {}

void QuvEventClassList::handleEvent(const quv::Event& event)
{
    if (_entries.empty())
        return;
    // A handler may drop the owner's last reference to this list (clearing the
    // hub, removing the last handler elsewhere); the walk must outlive that.
    osg::ref_ptr<QuvEventClassList> keepAlive(this);
    deliver(event);
}

void QuvEventClassList::deliver(const quv::Event& event)
{
    if (_entries.empty())
        return;
    ++_nesting;
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
    {
        if (event.stop)
            break;
        if (!it->active)
            continue;
        // While busy the entry stays linked, so `it` is still valid afterwards.
        ++it->busy;
        it->handler->handleEvent(event);
        --it->busy;
    }
    if (--_nesting == 0 && _removalsPending)
        sweep();
}

void QuvEventClassList::addHandler(quv::EventHandler* handler, int priority)
{
    if (!handler)
        return;
    auto existing = find(handler);
    if (existing != _entries.end())
    {
        existing->active = true;
        return;
    }
    _entries.insert(insertionPoint(priority), Entry{true, 0, priority, handler});
}

void QuvEventClassList::removeHandler(quv::EventHandler* handler)
{
    if (!handler)
        return;
    auto it = find(handler);
    if (it == _entries.end())
        return;
    if (it->busy > 0)
    {
        it->active = false;
        _removalsPending = true;
        return;
    }
    // The handler's destructor may call back into this list; let it run only
    // once the entry is gone.
    osg::ref_ptr<quv::EventHandler> released;
    released.swap(it->handler);
    _entries.erase(it);
}

unsigned QuvEventClassList::numEntries() const
{
    return static_cast<unsigned>(_entries.size());
}

bool QuvEventClassList::hasEntries() const
{
    return !_entries.empty();
}

QuvEventClassList::Entries::iterator QuvEventClassList::find(quv::EventHandler* handler)
{
    return std::find_if(_entries.begin(), _entries.end(),
                        [handler](const Entry& e) { return e.handler.get() == handler; });
}

QuvEventClassList::Entries::iterator QuvEventClassList::insertionPoint(int priority)
{
    const bool delivering = _nesting > 0;
    return std::find_if(_entries.begin(), _entries.end(), [&](const Entry& e) {
        return e.priority > priority || (delivering && e.priority == priority && e.busy > 0);
    });
}

void QuvEventClassList::sweep()
{
    // Released handlers are destroyed only after the list is consistent again,
    // since their destructors may unregister themselves.
    Entries released;
    for (auto it = _entries.begin(); it != _entries.end();)
    {
        auto next = std::next(it);
        if (!it->active)
            released.splice(released.end(), _entries, it);
        it = next;
    }
    _removalsPending = false;
}
