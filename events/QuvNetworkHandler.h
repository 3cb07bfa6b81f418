#pragma once
// QuvNetworkHandler: the UDP ports that NETWORK_EVENT handlers listen to.
// One instance at most, made by the first NETWORK_EVENT registration and
// held by the engine until it ends. Every port reads into one shared buffer;
// the frame's network task polls them (`update`), each datagram becoming one
// NETWORK_EVENT delivered by pointer into that buffer. Main thread only.

#include "core/Referenced.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class QuvReceive;

class QuvNetworkHandler : public quv::Referenced
{
public:
    // At most this many datagrams are read from one port in one frame; the
    // rest wait for the next frame, in arrival order, so a sender that never
    // stops cannot hold the frame.
    static constexpr int kMaxDatagramsPerFrame = 1024;

    // Allocates the shared buffer (a negative size counts as 0) and logs
    // "** INFO: Allocating network buffer of size <n>".
    explicit QuvNetworkHandler(int bufferSize);
    // Closes every port.
    ~QuvNetworkHandler() override;

    // Opens a non-blocking receiver on the port (every local address,
    // SO_REUSEADDR); true at once when it is open already. False, after the
    // socket's own line, when it cannot be bound.
    bool listenPort(int port);
    // Closes the port; false for a port that is not open.
    bool closePort(int port);
    // The open ports.
    std::set<int> getPorts() const;
    // Delivers what waits on the ports, ports in ascending order, at most
    // kMaxDatagramsPerFrame per port, while NETWORK_EVENT has handlers (else
    // datagrams wait in the sockets). A datagram larger than the buffer is
    // dropped with "** WARNING: Dropped network message larger than the
    // receive buffer (N bytes, port P)" and reading goes on.
    void update();

private:
    // Reads and delivers from one port; stops at the first empty read.
    void readPort(int port);

    std::map<int, std::unique_ptr<QuvReceive>> _ports;
    std::vector<char> _buffer;
};
