#pragma once
// QuvWindowMessageRegistry: the handlers that see the native messages of the
// engine's render windows before the engine handles them. Handlers subscribe
// per message id (the WM_* values of platform/win/WinMessages.h); the render
// surface's window thread offers each message through `dispatch` and uses the
// result of the first handler that marks it handled. One registry per process.
//
// Changes come from the main thread, dispatch from the window thread: the map
// is only ever read or written under the lock, and handlers are called on a
// copy with no lock held, so a handler may change registrations (its own too)
// without affecting the dispatch that runs it.

#include "core/EventHandler.h"
#include "platform/win/WinTypes.h"

#include <osg/ref_ptr>

#include <atomic>
#include <cstddef>
#include <map>
#include <set>
#include <shared_mutex>

class QuvWindowMessageRegistry
{
public:
    // The process-wide registry, made on first use and destroyed at process exit.
    static QuvWindowMessageRegistry& get();

    // An empty registry.
    QuvWindowMessageRegistry();
    QuvWindowMessageRegistry(const QuvWindowMessageRegistry&) = delete;
    QuvWindowMessageRegistry& operator=(const QuvWindowMessageRegistry&) = delete;

    // Subscribes the handler to the message id, taking a reference. A handler
    // that is already subscribed to the id, or a null one, changes nothing.
    void addHandler(quv::win::UINT message, quv::EventHandler* handler);
    // Unsubscribes the handler from the id, releasing the reference; an id left
    // without handlers is removed. Nothing when it is not subscribed.
    void removeHandler(quv::win::UINT message, quv::EventHandler* handler);
    // Unsubscribes the handler from every id.
    void removeHandler(quv::EventHandler* handler);
    // Unsubscribes every handler from every id.
    void clear();

    // Offers one message to the id's handlers in the order of their addresses,
    // stopping at the first that marks it handled. True when one did; its
    // result is then stored in `result`, which is otherwise left untouched.
    bool dispatch(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
        quv::win::LPARAM lParam, quv::win::LRESULT& result);

    // The number of message ids that have at least one handler.
    std::size_t numMessages() const { return _registeredIds.load(std::memory_order_acquire); }

private:
    // Orders by address and looks up by plain pointer: a temporary ref_ptr made
    // for a lookup would delete a handler nobody has referenced yet.
    struct ByAddress
    {
        using is_transparent = void;
        const quv::EventHandler* address(const quv::EventHandler* handler) const { return handler; }
        const quv::EventHandler* address(const osg::ref_ptr<quv::EventHandler>& handler) const
        {
            return handler.get();
        }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const
        {
            return address(a) < address(b);
        }
    };
    using HandlerSet = std::set<osg::ref_ptr<quv::EventHandler>, ByAddress>;

    // Removes the handler from one set; true when the set is left empty.
    static bool eraseFrom(HandlerSet& handlers, const quv::EventHandler* handler);

    // Publishes the id count for lock-free readers; the caller holds the write lock.
    void updateCount();

    // Not OpenThreads::ReadWriteMutex: its last reader unlocks a plain mutex
    // that the first reader, possibly another thread, locked.
    std::shared_mutex _lock;
    std::map<quv::win::UINT, HandlerSet> _handlers;
    // Lets a dispatch with nothing registered return without taking the lock.
    std::atomic<std::size_t> _registeredIds;
};
