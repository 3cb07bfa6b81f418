#pragma once
// A fuzz input as a peer's byte stream: written into one end of a local
// socket pair, whose writing side is then shut, so a reader of the other end
// gets the bytes and then the end of the stream.

#include <cstddef>
#include <cstdint>

#include <sys/socket.h>
#include <unistd.h>

namespace fuzzinput {

struct SocketPair
{
    int readEnd = -1;  // hand it to the reader, which closes it
    int writeEnd = -1; // close it when the reader is done
};

// The pair with the input in it; both ends -1 when no pair can be made.
inline SocketPair streamOf(const std::uint8_t* data, std::size_t size)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return SocketPair();
    // The socket buffer holds libFuzzer's inputs whole; a larger input is cut.
    std::size_t written = 0;
    while (written < size)
    {
        const ssize_t sent = ::send(ends[1], data + written, size - written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0)
            break;
        written += static_cast<std::size_t>(sent);
    }
    ::shutdown(ends[1], SHUT_WR);
    return SocketPair{ends[0], ends[1]};
}

} // namespace fuzzinput
