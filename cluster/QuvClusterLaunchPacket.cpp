#include "cluster/QuvClusterLaunchPacket.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using P = QuvClusterLaunchPacket;

static_assert(follows(P::OFFSET_PORT, 2, P::OFFSET_PAD));
static_assert(follows(P::OFFSET_PAD, 2, P::OFFSET_KIND));
static_assert(follows(P::OFFSET_KIND, 4, P::OFFSET_FLAGS));
static_assert(follows(P::OFFSET_FLAGS, 4, P::OFFSET_RESERVED));
static_assert(follows(P::OFFSET_RESERVED, 4, P::OFFSET_MASK));
static_assert(follows(P::OFFSET_MASK, 8, P::OFFSET_SCRIPT));
static_assert(follows(P::OFFSET_SCRIPT, 2 * P::SCRIPT_UNITS, P::OFFSET_COMPUTER));
static_assert(follows(P::OFFSET_COMPUTER, 2 * P::COMPUTER_UNITS, P::OFFSET_CONNECT_TIMEOUT));
static_assert(follows(P::OFFSET_CONNECT_TIMEOUT, 4, P::OFFSET_FRAME_TIMEOUT));
static_assert(follows(P::OFFSET_FRAME_TIMEOUT, 4, P::OFFSET_SYNC_TIMEOUT));
static_assert(follows(P::OFFSET_SYNC_TIMEOUT, 4, P::OFFSET_VERSION));
static_assert(follows(P::OFFSET_VERSION, P::VERSION_BYTES, P::OFFSET_TAIL));
static_assert(follows(P::OFFSET_TAIL, 4, P::SIZE));

void QuvClusterLaunchPacket::encode(unsigned char* out) const
{
    std::memset(out, 0, SIZE);
    putI16(out + OFFSET_PORT, port);
    putU32(out + OFFSET_KIND, kind);
    putU32(out + OFFSET_FLAGS, flags);
    putU64(out + OFFSET_MASK, mask);
    putWide(out + OFFSET_SCRIPT, SCRIPT_UNITS, scriptPath);
    putWide(out + OFFSET_COMPUTER, COMPUTER_UNITS, computerName);
    putU32(out + OFFSET_CONNECT_TIMEOUT, connectTimeout);
    putU32(out + OFFSET_FRAME_TIMEOUT, frameTimeout);
    putU32(out + OFFSET_SYNC_TIMEOUT, syncTimeout);
    putText(out + OFFSET_VERSION, VERSION_BYTES, version);
}

bool QuvClusterLaunchPacket::decode(const unsigned char* in, std::size_t size, QuvClusterLaunchPacket& packet)
{
    if (size != SIZE)
        return false;
    packet.port = getI16(in + OFFSET_PORT);
    packet.kind = getU32(in + OFFSET_KIND);
    packet.flags = getU32(in + OFFSET_FLAGS);
    packet.mask = getU64(in + OFFSET_MASK);
    packet.scriptPath = getWide(in + OFFSET_SCRIPT, SCRIPT_UNITS);
    packet.computerName = getWide(in + OFFSET_COMPUTER, COMPUTER_UNITS);
    packet.connectTimeout = getU32(in + OFFSET_CONNECT_TIMEOUT);
    packet.frameTimeout = getU32(in + OFFSET_FRAME_TIMEOUT);
    packet.syncTimeout = getU32(in + OFFSET_SYNC_TIMEOUT);
    packet.version = getText(in + OFFSET_VERSION, VERSION_BYTES);
    return true;
}
