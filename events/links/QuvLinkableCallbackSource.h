#pragma once
// QuvLinkableCallbackSource: mix-in of linkables that can be link destinations
// (nodes, views, uniforms, control points, transform-node handles). Every
// getter of such a linkable, and every setter that first reads the current
// state, calls notifyRead before reading, so that the links writing the
// object run first and the value read is current.
//
// The handlers (links) are kept in registration order, each once, so that
// links sharing one destination run on a read in the order they registered.
// Registration is made and undone only through QuvLinkableCallbackHandler.
// A source that is destroyed first leaves the source set of every handler
// still registered with it. Main thread only; nothing is locked.

#include <memory>
#include <vector>

class QuvLinkableCallbackHandler;

class QuvLinkableCallbackSource
{
public:
    QuvLinkableCallbackSource() = default;
    // A copy starts with no handlers: registrations belong to one object.
    QuvLinkableCallbackSource(const QuvLinkableCallbackSource&) {}
    QuvLinkableCallbackSource& operator=(const QuvLinkableCallbackSource&) { return *this; }
    // Leaves the source set of every handler still registered.
    virtual ~QuvLinkableCallbackSource();

    // Calls linkableRead(this) once on every registered handler, in
    // registration order; nothing without handlers or while a notification
    // of this source is running (so a handler that reads this source again
    // does not recurse).
    void notifyRead();

    // The number of registered handlers.
    int getNumHandlers() const;

private:
    friend class QuvLinkableCallbackHandler;

    // Adds the handler once; false when it was registered already.
    bool addHandler(QuvLinkableCallbackHandler* handler);
    // Removes the handler; the list is freed when it becomes empty. False
    // when it was not registered.
    bool removeHandler(QuvLinkableCallbackHandler* handler);

    std::unique_ptr<std::vector<QuvLinkableCallbackHandler*>> _handlers;
    bool _notifying = false;
};
