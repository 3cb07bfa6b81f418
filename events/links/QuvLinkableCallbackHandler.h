#pragma once
// QuvLinkableCallbackHandler: mix-in of the objects (links) that want to run
// before one of their destinations is read. It keeps the sources it is
// registered with and unregisters from all of them when destroyed.
// Main thread only.

#include <vector>

class QuvLinkableCallbackSource;

class QuvLinkableCallbackHandler
{
public:
    QuvLinkableCallbackHandler() = default;
    // Registrations are not copied.
    QuvLinkableCallbackHandler(const QuvLinkableCallbackHandler&) = delete;
    QuvLinkableCallbackHandler& operator=(const QuvLinkableCallbackHandler&) = delete;
    // Unregisters from every source in the set.
    virtual ~QuvLinkableCallbackHandler();

    // The source is about to be read.
    virtual void linkableRead(QuvLinkableCallbackSource* source) = 0;

    // Adds this handler to the source's handlers and the source to this
    // handler's set; nothing for null or when already registered.
    void registerWith(QuvLinkableCallbackSource* source);
    // Undoes registerWith; nothing for null or a source not registered with.
    void unregisterFrom(QuvLinkableCallbackSource* source);
    // Unregisters from every source.
    void unregisterAll();
    // The sources this handler is registered with, in registration order.
    const std::vector<QuvLinkableCallbackSource*>& getSources() const { return _sources; }

private:
    friend class QuvLinkableCallbackSource;

    // The source is being destroyed: forgets it without calling it back.
    void forgetSource(QuvLinkableCallbackSource* source);

    std::vector<QuvLinkableCallbackSource*> _sources;
};
