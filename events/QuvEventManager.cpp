#include "events/QuvEventManager.h"

#include "core/EventIds.h"

#include <cassert>
#include <utility>

namespace {

// Index = id; null for the id that has no name.
const char* const kBuiltinNames[QUV_BUILTIN_EVENT_COUNT] = {
    "KEYDOWN_EVENT",         "KEYUP_EVENT",           "MOUSEDOWN_EVENT",
    "MOUSEUP_EVENT",         "MOUSEWHEEL_EVENT",      "PATH_EVENT",
    "EXIT_EVENT",            "TIMER_EVENT",           "MAIL_EVENT",
    "BUTTON_EVENT",          "SLIDER_EVENT",          "HOTSPOT_EVENT",
    "COLLISION_EVENT",       "UPDATE_EVENT",          "NETWORK_EVENT",
    "TEXTBOX_EVENT",         "LIST_EVENT",            "WINDOW_SIZE_EVENT",
    "ANIMATION_END_EVENT",   "PRE_SWAP_EVENT",        "POST_SWAP_EVENT",
    "INIT_EVENT",            "COLLIDE_BEGIN_EVENT",   "MOUSE_MOVE_EVENT",
    "COLLIDE_END_EVENT",     "JOINT_BREAK_EVENT",     "MEDIA_EVENT",
    "SENSOR_DOWN_EVENT",     "SENSOR_UP_EVENT",       "OPTION_EVENT",
    "DOUBLE_CLICK_EVENT",    "REMOVE_EVENT",          "KEY_CHAR_EVENT",
    "WINDOW_EVENT",          "ANIMATION_DELAY_OUT_EVENT", "ASYNC_EVENT",
    nullptr,                 "QUV_HOVER_EVENT",       "QUV_USER_EVENT",
};

// The largest posting array a flush keeps for the next one (512 KiB); a
// larger burst's array is freed.
constexpr std::size_t kSpareEventsCapacity = 65536;

} // namespace

QuvEventManager& QuvEventManager::get()
{
    static QuvEventManager instance;
    return instance;
}

QuvEventManager::QuvEventManager() : _nextId(QUV_FIRST_NAMED_EVENT)
{
    for (int id = 0; id < QUV_BUILTIN_EVENT_COUNT; ++id)
        if (kBuiltinNames[id])
            _names.emplace(kBuiltinNames[id], id);
}

QuvEventManager::~QuvEventManager()
{
    // Handlers released here may still reach for the hub from their
    // destructors; they must find it whole, with nothing left to deliver.
    Lists lists;
    lists.swap(_lists);
    std::vector<osg::ref_ptr<quv::EventHandler>> handlers;
    handlers.swap(_postedHandlers);
    _callback = nullptr;
}

void QuvEventManager::addHandler(int id, quv::EventHandler* handler, int priority)
{
    if (!handler)
        return;
    osg::ref_ptr<QuvEventClassList>& list = _lists[id];
    if (!list)
        list = new QuvEventClassList;
    list->addHandler(handler, priority);
}

void QuvEventManager::removeHandler(int id, quv::EventHandler* handler)
{
    auto it = _lists.find(id);
    if (it == _lists.end() || !handler)
        return;
    // The handler's destructor may run inside and call the hub again, so hold
    // the list and look the id up afresh afterwards.
    osg::ref_ptr<QuvEventClassList> list = it->second;
    list->removeHandler(handler);
    eraseIfEmpty(id, list.get());
}

void QuvEventManager::removeHandler(quv::EventHandler* handler)
{
    if (!handler)
        return;
    std::vector<int> ids;
    ids.reserve(_lists.size());
    for (const auto& entry : _lists)
        ids.push_back(entry.first);
    for (int id : ids)
        removeHandler(id, handler);
}

void QuvEventManager::sendEvent(const quv::Event& event)
{
    auto it = _lists.find(event.id);
    if (it == _lists.end())
        return;
    // A handler may drop the hub's reference to the list (removing the last
    // handler, clearing the hub) while the list is being walked.
    osg::ref_ptr<QuvEventClassList> list = it->second;
    deliver(event, *list);
}

void QuvEventManager::deliver(const quv::Event& event, QuvEventClassList& list)
{
    // A handler may replace the callback while it is dispatching.
    osg::ref_ptr<Callback> callback = _callback;
    if (callback.valid())
        callback->dispatch(event, &list, Callback::KIND_LIST);
    else
        list.deliver(event);
    // Handlers that removed themselves while being called are released only
    // now; a list they left empty must not keep the id registered.
    eraseIfEmpty(event.id, &list);
}

void QuvEventManager::sendEvent(const quv::Event& event, quv::EventHandler* target)
{
    assert(target && "sendEvent needs a target");
    osg::ref_ptr<Callback> callback = _callback;
    if (callback.valid())
        callback->dispatch(event, target, Callback::KIND_TARGET);
    else
        target->handleEvent(event);
}

void QuvEventManager::postEvent(quv::Event* event)
{
    if (!event)
        return;
    std::unique_ptr<quv::Event> owned(event);
    std::lock_guard<std::mutex> lock(_postMutex);
    _postedEvents.push_back(std::move(owned));
    _posted.store(true, std::memory_order_release);
}

void QuvEventManager::postHandler(quv::EventHandler* handler)
{
    if (!handler)
        return;
    osg::ref_ptr<quv::EventHandler> held(handler);
    std::lock_guard<std::mutex> lock(_postMutex);
    _postedHandlers.push_back(std::move(held));
    _posted.store(true, std::memory_order_release);
}

void QuvEventManager::flushPostedEvents(bool send)
{
    if (!_posted.load(std::memory_order_acquire))
        return;
    // The posters get the spare array back; a flush run from a handler of
    // this one finds no spare and starts an array of its own.
    std::vector<std::unique_ptr<quv::Event>> events;
    events.swap(_spareEvents);
    std::vector<osg::ref_ptr<quv::EventHandler>> handlers;
    {
        std::lock_guard<std::mutex> lock(_postMutex);
        events.swap(_postedEvents);
        handlers.swap(_postedHandlers);
        _posted.store(false, std::memory_order_relaxed);
    }
    // Posted events mostly come in runs of one id: the list of the run is
    // held once, not once per event. It is still looked up for every event,
    // since a handler may replace it, and let go as soon as the hub has
    // dropped it, as sendEvent would.
    osg::ref_ptr<QuvEventClassList> held;
    for (auto& event : events)
    {
        if (send)
        {
            auto it = _lists.find(event->id);
            if (it != _lists.end())
            {
                if (held != it->second)
                    held = it->second;
                deliver(*event, *held);
                if (held->referenceCount() == 1)
                    held = nullptr;
            }
        }
        event.reset();
    }
    held = nullptr;
    events.clear();
    if (events.capacity() <= kSpareEventsCapacity && events.capacity() > _spareEvents.capacity())
        _spareEvents.swap(events);
    if (send)
    {
        const quv::Event empty(0);
        for (auto& handler : handlers)
            handler->handleEvent(empty);
    }
}

void QuvEventManager::clearHandlers()
{
    flushPostedEvents(false);
    // Released handlers may unregister themselves from their destructors; they
    // must find the table already empty.
    Lists dropped;
    dropped.swap(_lists);
}

int QuvEventManager::getEventID(const std::string& name)
{
    std::lock_guard<std::mutex> lock(_namesMutex);
    auto inserted = _names.emplace(name, _nextId);
    if (inserted.second)
        ++_nextId;
    return inserted.first->second;
}

const char* QuvEventManager::getEventName(int id) const
{
    std::lock_guard<std::mutex> lock(_namesMutex);
    for (const auto& entry : _names)
        if (entry.second == id)
            return entry.first.c_str();
    return nullptr;
}

bool QuvEventManager::eventRegistered(int id) const
{
    auto it = _lists.find(id);
    return it != _lists.end() && it->second->hasEntries();
}

unsigned QuvEventManager::numRegistered(int id) const
{
    auto it = _lists.find(id);
    return it == _lists.end() ? 0u : it->second->numEntries();
}

void QuvEventManager::setCallback(Callback* callback)
{
    _callback = callback;
}

QuvEventManager::Callback* QuvEventManager::getCallback()
{
    return _callback.get();
}

const QuvEventManager::Callback* QuvEventManager::getCallback() const
{
    return _callback.get();
}

void QuvEventManager::eraseIfEmpty(int id, QuvEventClassList* list)
{
    if (list->hasEntries())
        return;
    auto it = _lists.find(id);
    if (it != _lists.end() && it->second.get() == list)
        _lists.erase(it);
}
