#include "events/sockets/SocketSupport.h"

#include "events/sockets/QuvSocket.h"
#include "platform/net/NetError.h"

#include <cstdio>

namespace quvsocket {

namespace {

void printLine(const char* prefix, const char* message, const char* errorName)
{
    if (errorName)
        std::fprintf(stderr, "%s%s (%s)\n", prefix, message, errorName);
    else
        std::fprintf(stderr, "%s%s\n", prefix, message);
    std::fflush(stderr);
}

} // namespace

void reportError(const char* message)
{
    printLine("** ERROR: ", message, QuvSocket::GetLastErrorString().c_str());
}

void reportFailure(const char* message) { printLine("** ERROR: ", message, nullptr); }

void reportWarning(const char* message) { printLine("** WARNING: ", message, nullptr); }

Deadline::Deadline(unsigned ms) : _start(quv::net::tickMilliseconds()), _limit(ms) {}

bool Deadline::passed() const { return quv::net::tickMilliseconds() - _start > _limit; }

long Deadline::remaining() const
{
    const unsigned long long elapsed = quv::net::tickMilliseconds() - _start;
    return elapsed >= _limit ? 0 : static_cast<long>(_limit - elapsed);
}

int timedTransfer(quv::net::SocketHandle socket, Direction direction, char* data, unsigned length, unsigned ms,
                  const TransferMessages& messages)
{
    if (length == 0)
        return 0;
    const bool receiving = direction == Direction::Receive;
    const Deadline deadline(ms);
    unsigned moved = 0;
    while (moved < length)
    {
        if (deadline.passed())
        {
            quv::net::setLastError(quv::net::kErrorTimedOut);
            reportError(messages.failed);
            return static_cast<int>(moved);
        }
        const long result = receiving ? quv::net::receiveBytes(socket, data + moved, length - moved)
                                      : quv::net::sendBytes(socket, data + moved, length - moved);
        if (result > 0)
        {
            moved += static_cast<unsigned>(result);
            continue;
        }
        if (result < 0 && quv::net::lastError() == quv::net::kErrorWouldBlock)
        {
            const int wanted = receiving ? quv::net::kReadable : quv::net::kWritable;
            if (quv::net::waitFor(socket, wanted, deadline.remaining()) > 0)
                continue;
            quv::net::setLastError(quv::net::kErrorTimedOut);
            reportError(messages.timedOut);
            return static_cast<int>(moved);
        }
        // A peer that closed leaves no system error: none is named.
        if (result == 0)
            quv::net::setLastError(quv::net::kErrorNone);
        reportError(messages.failed);
        return static_cast<int>(moved);
    }
    return static_cast<int>(moved);
}

ConnectState checkConnect(quv::net::SocketHandle socket, const quv::net::Endpoint& remote, int ready,
                          bool& restarted)
{
    restarted = false;
    if (ready == 0)
        return ConnectState::Pending;
    // A writable socket is connected only when no error is pending: a
    // refused attempt is writable too.
    const int pending = quv::net::takePendingError(socket);
    if (pending == quv::net::kErrorNone && (ready & quv::net::kWritable))
        return ConnectState::Connected;
    restarted = true;
    if (quv::net::restartConnect(socket, remote))
        return ConnectState::Connected;
    return quv::net::isUnderWay(quv::net::lastError()) ? ConnectState::Pending : ConnectState::Failed;
}

} // namespace quvsocket
