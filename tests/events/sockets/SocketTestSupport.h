#pragma once
// Loopback helpers of the socket tests: addresses, free ports, plain sockets
// to talk to the classes under test, and bounded waits.

#include "platform/net/Net.h"
#include "platform/net/NetNames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace quvtest {

// The address of dotted text, network order.
inline std::uint32_t ip(const char* dotted)
{
    std::uint32_t address = 0;
    EXPECT_TRUE(quv::net::parseDottedAddress(dotted, address)) << dotted;
    return address;
}

// A port that was free a moment ago on 127.0.0.1 for the kind of socket.
inline unsigned short freePort(quv::net::SocketKind kind)
{
    quv::net::SocketHandle probe = quv::net::openSocket(kind);
    quv::net::Endpoint bound{ip("127.0.0.1"), 0};
    EXPECT_TRUE(quv::net::bindSocket(probe, bound));
    EXPECT_TRUE(quv::net::localEndpoint(probe, bound));
    quv::net::closeSocket(probe);
    return bound.port;
}

// A plain socket closed when it goes out of scope.
class PlainSocket
{
public:
    explicit PlainSocket(quv::net::SocketKind kind) : _socket(quv::net::openSocket(kind)) {}
    ~PlainSocket() { quv::net::closeSocket(_socket); }
    PlainSocket(const PlainSocket&) = delete;
    PlainSocket& operator=(const PlainSocket&) = delete;

    quv::net::SocketHandle handle() const { return _socket; }
    bool bind(const char* address, unsigned short port)
    {
        return quv::net::bindSocket(_socket, quv::net::Endpoint{ip(address), port});
    }
    unsigned short port() const
    {
        quv::net::Endpoint local;
        quv::net::localEndpoint(_socket, local);
        return local.port;
    }
    bool sendTo(const std::string& bytes, const char* address, unsigned short port)
    {
        return quv::net::sendTo(_socket, bytes.data(), bytes.size(), quv::net::Endpoint{ip(address), port}) ==
               static_cast<long>(bytes.size());
    }
    // The next datagram within about two seconds; empty when none came.
    std::string receive(quv::net::Endpoint* from = nullptr)
    {
        if (quv::net::waitFor(_socket, quv::net::kReadable, 2000) <= 0)
            return std::string();
        char buffer[65536];
        std::size_t whole = 0;
        const long got = quv::net::systemReceive(_socket, buffer, sizeof(buffer), false, from, &whole);
        return got < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(got));
    }
    // Whether a datagram waits now.
    bool hasData() { return quv::net::waitFor(_socket, quv::net::kReadable, 0) > 0; }
    // Closes the socket early.
    void close() { quv::net::closeSocket(_socket); }

private:
    quv::net::SocketHandle _socket;
};

// Where a sender aims for a host (null: none) and the broadcast flag: its
// destination and the SO_BROADCAST value its socket gets.
struct AimCase
{
    const char* host;
    bool broadcast;
    const char* destination;
    int permission;
};
inline const std::vector<AimCase>& aimCases()
{
    static const std::vector<AimCase> cases{{nullptr, false, "255.255.255.255", 1},
                                            {"127.0.0.1", false, "127.0.0.1", 0},
                                            {"127.0.0.1", true, "127.0.0.1", 1}};
    return cases;
}

// Polls the condition every 10 ms for about five seconds at most.
inline bool eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

} // namespace quvtest
