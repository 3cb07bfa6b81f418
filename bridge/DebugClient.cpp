#include "bridge/DebugClient.h"

#include "platform/Thread.h"

#include <algorithm>

namespace quv {

namespace {

constexpr int kConnectTimeoutMs = 5000;
constexpr int kBufferSize = 4096;
constexpr int kNoTimeLimit = -1;
constexpr std::size_t kReadStep = 64 << 10;

} // namespace

void DebugMessageHeader::encode(unsigned char (&bytes)[Size]) const
{
    const std::uint32_t typeBits = static_cast<std::uint32_t>(type);
    for (int i = 0; i < 4; ++i)
    {
        bytes[i] = static_cast<unsigned char>(typeBits >> (8 * i));
        bytes[4 + i] = 0;
    }
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = static_cast<unsigned char>(length >> (8 * i));
}

DebugMessageHeader DebugMessageHeader::decode(const unsigned char (&bytes)[Size])
{
    std::uint32_t typeBits = 0;
    for (int i = 0; i < 4; ++i)
        typeBits |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    DebugMessageHeader header;
    header.type = static_cast<std::int32_t>(typeBits);
    for (int i = 0; i < 8; ++i)
        header.length |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    return header;
}

DebugBase::DebugBase() : _pipe(new Pipe), _type(0) {}

DebugBase::~DebugBase() = default;

bool DebugBase::send(int type, const void* bytes, std::size_t length)
{
    // Type 1 would let the environment take the focus at a breakpoint; no
    // window system here needs permission for that.
    std::lock_guard<std::mutex> lock(_sendLock);
    DebugMessageHeader header;
    header.type = type;
    header.length = length;
    unsigned char encoded[DebugMessageHeader::Size];
    header.encode(encoded);
    if (!_pipe->writeExact(encoded, sizeof(encoded), kNoTimeLimit))
        return false;
    return length == 0 || _pipe->writeExact(bytes, length, kNoTimeLimit);
}

bool DebugBase::receive()
{
    unsigned char encoded[DebugMessageHeader::Size];
    if (!_pipe->readExact(encoded, sizeof(encoded), kNoTimeLimit))
    {
        _pipe->cancel();
        return false;
    }
    const DebugMessageHeader header = DebugMessageHeader::decode(encoded);
    _type = header.type;
    if (header.length > MaxPayload)
    {
        // The stream cannot be resynchronised past a payload we will not read.
        _buffer.clear();
        _pipe->cancel();
        return false;
    }
    // The buffer grows with the bytes that arrive, so a length the peer
    // never sends costs no more than one step.
    _buffer.clear();
    const std::size_t length = static_cast<std::size_t>(header.length);
    while (_buffer.size() < length)
    {
        const std::size_t done = _buffer.size();
        const std::size_t step = std::min(length - done, kReadStep);
        _buffer.resize(done + step);
        if (!_pipe->readExact(_buffer.data() + done, step, kNoTimeLimit))
        {
            _buffer.clear();
            _pipe->cancel();
            return false;
        }
    }
    return true;
}

std::string DebugClient::pipeName(std::int64_t processId)
{
    return "Quvane5_x64_DEBUGGER_" + std::to_string(processId);
}

bool DebugClient::connect()
{
    return pipe()->open(true, pipeName(platform::currentProcessId()), kConnectTimeoutMs, kBufferSize);
}

} // namespace quv
