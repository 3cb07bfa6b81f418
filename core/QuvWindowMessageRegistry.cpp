#include "core/QuvWindowMessageRegistry.h"

#include <iterator>
#include <mutex>
#include <vector>

using quv::EventHandler;
namespace win = quv::win;

QuvWindowMessageRegistry& QuvWindowMessageRegistry::get()
{
    // Never destroyed: handlers unregister during static destruction too (a
    // splash still up when the engine state goes at exit), after a registry
    // that was a function-local static would already be gone.
    static QuvWindowMessageRegistry* const registry = new QuvWindowMessageRegistry;
    return *registry;
}

QuvWindowMessageRegistry::QuvWindowMessageRegistry() : _registeredIds(0) {}

void QuvWindowMessageRegistry::addHandler(win::UINT message, EventHandler* handler)
{
    if (!handler)
        return;
    std::unique_lock<std::shared_mutex> lock(_lock);
    _handlers[message].insert(handler);
    updateCount();
}

void QuvWindowMessageRegistry::removeHandler(win::UINT message, EventHandler* handler)
{
    std::unique_lock<std::shared_mutex> lock(_lock);
    auto entry = _handlers.find(message);
    if (entry == _handlers.end())
        return;
    if (eraseFrom(entry->second, handler))
        _handlers.erase(entry);
    updateCount();
}

void QuvWindowMessageRegistry::removeHandler(EventHandler* handler)
{
    std::unique_lock<std::shared_mutex> lock(_lock);
    for (auto entry = _handlers.begin(); entry != _handlers.end();)
    {
        entry = eraseFrom(entry->second, handler) ? _handlers.erase(entry) : std::next(entry);
    }
    updateCount();
}

void QuvWindowMessageRegistry::clear()
{
    std::unique_lock<std::shared_mutex> lock(_lock);
    _handlers.clear();
    updateCount();
}

bool QuvWindowMessageRegistry::dispatch(win::HWND window, win::UINT message,
    win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result)
{
    if (numMessages() == 0)
        return false;
    std::vector<osg::ref_ptr<EventHandler>> copy;
    {
        std::shared_lock<std::shared_mutex> lock(_lock);
        auto entry = _handlers.find(message);
        if (entry == _handlers.end())
            return false;
        copy.assign(entry->second.begin(), entry->second.end());
    }
    quv::WindowMessage record;
    record.window = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    for (const osg::ref_ptr<EventHandler>& handler : copy)
    {
        handler->handleWindowMessage(record);
        if (record.handled)
        {
            result = record.result;
            return true;
        }
    }
    return false;
}

bool QuvWindowMessageRegistry::eraseFrom(HandlerSet& handlers, const EventHandler* handler)
{
    auto found = handlers.find(handler);
    if (found != handlers.end())
        handlers.erase(found);
    return handlers.empty();
}

void QuvWindowMessageRegistry::updateCount()
{
    _registeredIds.store(_handlers.size(), std::memory_order_release);
}
