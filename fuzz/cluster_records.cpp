// Bytes from a peer through every reader of the cluster's records. The input
// is cut into chunks (each after a one-byte length; a short last one takes
// what is left) and fed, chunk by chunk, to a command-record reader and a
// client-message reader; every whole record must decode and encode back to
// the very header bytes it came from, and its body must end in a zero byte.
// The whole input also goes through the decoders of the init record, the
// sync datagram and the launch packet, and, padded or cut to the block's
// size, through the shared block's decoder.

#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterClientMessage.h"
#include "cluster/QuvClusterCommandHeader.h"
#include "cluster/QuvClusterLaunchPacket.h"
#include "cluster/QuvClusterStreamReader.h"
#include "cluster/QuvClusterSyncDatagram.h"
#include "cluster/QuvSharedBlockRecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Every byte of a command header is a field, so it must encode back to the
// bytes it came from; a client message's unused bytes encode as zeros, so its
// second encoding must equal its first.
template <typename Header>
void takeRecords(QuvClusterStreamReader& reader, bool everyByteIsAField)
{
    while (reader.next() == QuvClusterStreamReader::RECORD)
    {
        if (reader.bodySize() > QuvClusterStreamReader::LIMIT || reader.body()[reader.bodySize()] != 0)
            std::abort();
        unsigned char once[Header::SIZE];
        unsigned char twice[Header::SIZE];
        Header::decode(reader.header()).encode(once);
        Header::decode(once).encode(twice);
        if (std::memcmp(once, twice, Header::SIZE) != 0)
            std::abort();
        if (everyByteIsAField && std::memcmp(once, reader.header(), Header::SIZE) != 0)
            std::abort();
    }
}

void decodeWhole(const std::uint8_t* data, std::size_t size)
{
    QuvClusterClientInit init;
    if (QuvClusterClientInit::decode(data, size, init))
        QuvClusterClientInit::versionMatches(data, "5.4");
    QuvClusterSyncDatagram datagram;
    QuvClusterSyncDatagram::decode(data, size, datagram);
    QuvClusterLaunchPacket packet;
    QuvClusterLaunchPacket::decode(data, size, packet);

    std::vector<unsigned char> block(QuvSharedBlockRecord::SIZE, 0);
    std::memcpy(block.data(), data, size < block.size() ? size : block.size());
    if (QuvSharedBlockRecord::holdsConfiguration(block.data()))
        QuvSharedBlockRecord::decode(block.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    decodeWhole(data, size);

    QuvClusterStreamReader commands(QuvClusterCommandHeader::SIZE, QuvClusterCommandHeader::OFFSET_LENGTH);
    QuvClusterStreamReader messages(QuvClusterClientMessage::SIZE, QuvClusterClientMessage::OFFSET_LENGTH);
    std::size_t at = 0;
    while (at < size)
    {
        std::size_t chunk = data[at++];
        if (chunk > size - at)
            chunk = size - at;
        commands.append(data + at, chunk);
        messages.append(data + at, chunk);
        at += chunk;
        takeRecords<QuvClusterCommandHeader>(commands, true);
        takeRecords<QuvClusterClientMessage>(messages, false);
    }
    return 0;
}
