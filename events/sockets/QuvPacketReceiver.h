#pragma once
// QuvPacketReceiver: the receiving thread of one UDP port for the packet
// handlers of QuvSocket::addPacketHandler. Made and started by the first
// registration for its port; stopped and dropped by the removal of its last
// handler.
//
// Handlers are called on the thread while the receiver's lock is held, so a
// removal returns only after a running call finished, and no call follows
// it. The receiver neither owns its handlers nor holds references on them.
// A stop waits for the thread, up to about one second (its longest wait).

#include "core/Referenced.h"
#include "events/sockets/QuvPacketHandler.h"
#include "events/sockets/QuvReceive.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

class QuvPacketReceiver : public quv::Referenced
{
public:
    QuvPacketReceiver();
    // Stops the thread and forgets the handlers.
    ~QuvPacketReceiver() override;

    // Stops first, then opens the port (non-blocking, SO_REUSEADDR, every
    // local address) and starts the thread. False, with "** ERROR: Failed to
    // initialize socket on port %d" when the port cannot be opened.
    bool start(short port);
    // Ends and waits for the thread, closes the socket and forgets every handler.
    void stop();
    // Adds the handler for the sender; false, with "** ERROR: Cannot connect
    // to server 'a.b.c.d' more than once.", when the sender has one already.
    bool addHandler(std::uint32_t sender, QuvPacketHandler* handler);
    // Erases every entry of the handler; true when this left the receiver without handlers.
    bool removeHandler(QuvPacketHandler* handler);

private:
    void run();
    // Hands the datagram to its sender's handler; others are dropped.
    void deliver(int length);

    std::map<std::uint32_t, QuvPacketHandler*> _handlers;
    std::recursive_mutex _lock;
    QuvReceive _receiver;
    std::vector<char> _buffer;
    std::thread _thread;
    std::atomic<bool> _running{false};
};
