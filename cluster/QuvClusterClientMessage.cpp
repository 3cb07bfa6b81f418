#include "cluster/QuvClusterClientMessage.h"

#include "cluster/QuvClusterBytes.h"

using namespace quv::wire;
using M = QuvClusterClientMessage;

static_assert(follows(M::OFFSET_INDEX, 4, M::OFFSET_LENGTH));
static_assert(follows(M::OFFSET_LENGTH, 4, M::OFFSET_KIND));
static_assert(follows(M::OFFSET_KIND, 4, M::OFFSET_EVENT_ID));
static_assert(follows(M::OFFSET_EVENT_ID, 4, M::OFFSET_VALUES));
static_assert(follows(M::OFFSET_VALUES, 3 * 4, M::OFFSET_UNUSED));
static_assert(follows(M::OFFSET_UNUSED, 4, M::OFFSET_REALS));
static_assert(follows(M::OFFSET_REALS, 7 * 4, M::OFFSET_TAIL));
static_assert(follows(M::OFFSET_TAIL, 12, M::SIZE));

void QuvClusterClientMessage::encode(unsigned char* out) const
{
    std::memset(out, 0, SIZE);
    putU32(out + OFFSET_INDEX, clientIndex);
    putU32(out + OFFSET_LENGTH, length);
    putU32(out + OFFSET_KIND, kind);
    putU32(out + OFFSET_EVENT_ID, eventId);
    for (int i = 0; i < 3; ++i)
        putI32(out + OFFSET_VALUES + 4 * i, values[i]);
    for (int i = 0; i < 7; ++i)
        putF32(out + OFFSET_REALS + 4 * i, reals[i]);
}

QuvClusterClientMessage QuvClusterClientMessage::decode(const unsigned char* in)
{
    M message;
    message.clientIndex = getU32(in + OFFSET_INDEX);
    message.length = getU32(in + OFFSET_LENGTH);
    message.kind = getU32(in + OFFSET_KIND);
    message.eventId = getU32(in + OFFSET_EVENT_ID);
    for (int i = 0; i < 3; ++i)
        message.values[i] = getI32(in + OFFSET_VALUES + 4 * i);
    for (int i = 0; i < 7; ++i)
        message.reals[i] = getF32(in + OFFSET_REALS + 4 * i);
    return message;
}

void appendClientMessage(std::vector<unsigned char>& out, QuvClusterClientMessage message,
                         const unsigned char* payload, std::size_t payloadSize)
{
    bool hasPayload = payload != nullptr && payloadSize > 0;
    message.length = hasPayload ? static_cast<std::uint32_t>(payloadSize + 1) : 0;
    std::size_t start = out.size();
    out.resize(start + M::SIZE);
    message.encode(out.data() + start);
    if (hasPayload)
    {
        out.insert(out.end(), payload, payload + payloadSize);
        out.push_back(0);
    }
}
