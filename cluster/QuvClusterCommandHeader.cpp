#include "cluster/QuvClusterCommandHeader.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using H = QuvClusterCommandHeader;

static_assert(follows(H::OFFSET_MASK, 8, H::OFFSET_LENGTH));
static_assert(follows(H::OFFSET_LENGTH, 4, H::OFFSET_COMMAND));
static_assert(follows(H::OFFSET_COMMAND, 4, H::OFFSET_PARAM1));
static_assert(follows(H::OFFSET_PARAM1, 4, H::OFFSET_PARAM2));
static_assert(follows(H::OFFSET_PARAM2, 4, H::OFFSET_X));
static_assert(follows(H::OFFSET_X, 4, H::OFFSET_Y));
static_assert(follows(H::OFFSET_Y, 4, H::OFFSET_Z));
static_assert(follows(H::OFFSET_Z, 4, H::OFFSET_Q));
static_assert(follows(H::OFFSET_Q, 4, H::SIZE));

void QuvClusterCommandHeader::encode(unsigned char* out) const
{
    putU64(out + OFFSET_MASK, mask);
    putU32(out + OFFSET_LENGTH, length);
    putU32(out + OFFSET_COMMAND, command);
    putI32(out + OFFSET_PARAM1, param1);
    putI32(out + OFFSET_PARAM2, param2);
    putF32(out + OFFSET_X, x);
    putF32(out + OFFSET_Y, y);
    putF32(out + OFFSET_Z, z);
    putF32(out + OFFSET_Q, q);
}

QuvClusterCommandHeader QuvClusterCommandHeader::decode(const unsigned char* in)
{
    H header;
    header.mask = getU64(in + OFFSET_MASK);
    header.length = getU32(in + OFFSET_LENGTH);
    header.command = getU32(in + OFFSET_COMMAND);
    header.param1 = getI32(in + OFFSET_PARAM1);
    header.param2 = getI32(in + OFFSET_PARAM2);
    header.x = getF32(in + OFFSET_X);
    header.y = getF32(in + OFFSET_Y);
    header.z = getF32(in + OFFSET_Z);
    header.q = getF32(in + OFFSET_Q);
    return header;
}

QuvCommandRecord QuvClusterCommandHeader::toRecord(const char* message, std::size_t messageSize) const
{
    QuvCommandRecord record;
    record.command = static_cast<std::int32_t>(command);
    record.param1 = param1;
    record.param2 = param2;
    record.x = x;
    record.y = y;
    record.z = z;
    record.q = q;
    record.message = message ? message : "";
    record.messageSize = message ? static_cast<std::int32_t>(messageSize) : 0;
    return record;
}

void appendCommandRecord(std::vector<unsigned char>& out, const QuvCommandRecord& record, std::uint64_t mask)
{
    bool hasMessage = record.message != nullptr && record.messageSize > 0;
    H header;
    header.mask = mask;
    header.length = hasMessage ? static_cast<std::uint32_t>(record.messageSize) + 1 : 0;
    header.command = static_cast<std::uint32_t>(record.command);
    header.param1 = record.param1;
    header.param2 = record.param2;
    header.x = record.x;
    header.y = record.y;
    header.z = record.z;
    header.q = record.q;
    std::size_t start = out.size();
    out.resize(start + H::SIZE);
    header.encode(out.data() + start);
    if (hasMessage)
    {
        out.insert(out.end(), record.message, record.message + record.messageSize);
        out.push_back(0);
    }
}
