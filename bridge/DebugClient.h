#pragma once
// The debugger link's two ends of framed messages over a quv::Pipe.
//
// A message is a 16-byte header (type, 32-bit signed; 4 reserved bytes; the
// payload's length, unsigned 64-bit; all little-endian) and the payload.
// The peer's length is not trusted: a payload above `MaxPayload` closes the
// link instead of being allocated.

#include "core/Referenced.h"
#include "platform/ipc/Pipe.h"

#include <osg/ref_ptr>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace quv {

// The header as it travels, decoded.
struct DebugMessageHeader
{
    static constexpr std::size_t Size = 16;
    std::int32_t type = 0;
    std::uint64_t length = 0;

    // Writes the 16 header bytes.
    void encode(unsigned char (&bytes)[Size]) const;
    // Reads the 16 header bytes (the reserved ones are ignored).
    static DebugMessageHeader decode(const unsigned char (&bytes)[Size]);
};

class DebugBase : public Referenced
{
public:
    // The largest payload `receive` accepts.
    static constexpr std::uint64_t MaxPayload = 64ull << 20;

    // An end over a new, closed pipe.
    DebugBase();

    // Sends one message (length 0: the header alone), serialised with other
    // senders, without a time limit; false when a write fails.
    bool send(int type, const void* bytes, std::size_t length);
    // Reads one message into `type` and `buffer` without a time limit. A
    // failed read or a payload above MaxPayload cancels the pipe, so the
    // link counts as closed from then on; false then.
    bool receive();
    // The type of the last message received.
    int type() const { return _type; }
    // The payload of the last message received (empty for length 0).
    const std::vector<char>& buffer() const { return _buffer; }
    // The pipe; never null.
    Pipe* pipe() const { return _pipe.get(); }
    // Whether the pipe is connected.
    bool isOpen() const { return _pipe->isConnected(); }

protected:
    ~DebugBase() override;

private:
    osg::ref_ptr<Pipe> _pipe;
    std::mutex _sendLock;
    int _type;
    std::vector<char> _buffer;
};

class DebugClient : public DebugBase
{
public:
    // The pipe pair's base name for a process id.
    static std::string pipeName(std::int64_t processId);
    // Connects to the environment's pipes of this process as the client,
    // trying for up to 5 seconds; false when none answers or the server
    // is not this user's.
    bool connect();
};

} // namespace quv
