#include "cluster/QuvClusterSyncDatagram.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using S = QuvClusterSyncDatagram;

static_assert(follows(S::OFFSET_ABORT, 1, S::OFFSET_PAD));
static_assert(follows(S::OFFSET_PAD, 3, S::OFFSET_FRAME));
static_assert(follows(S::OFFSET_FRAME, 4, S::OFFSET_INDEX));
static_assert(follows(S::OFFSET_INDEX, 4, S::SIZE));

void QuvClusterSyncDatagram::encode(unsigned char* out) const
{
    std::memset(out, 0, SIZE);
    putU8(out + OFFSET_ABORT, abort ? 1 : 0);
    putI32(out + OFFSET_FRAME, frame);
    putU32(out + OFFSET_INDEX, index);
}

bool QuvClusterSyncDatagram::decode(const unsigned char* in, std::size_t size, QuvClusterSyncDatagram& datagram)
{
    if (size != SIZE)
        return false;
    datagram.abort = getU8(in + OFFSET_ABORT) == 1;
    datagram.frame = getI32(in + OFFSET_FRAME);
    datagram.index = getU32(in + OFFSET_INDEX);
    return true;
}
