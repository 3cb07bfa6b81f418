#pragma once
// QuvClusterSyncDatagram: the 12-byte UDP datagram of the frame barrier, from
// each client to the master's sync port and from the master to the clients'.

#include <cstddef>
#include <cstdint>

struct QuvClusterSyncDatagram
{
    static constexpr std::size_t SIZE = 12;
    static constexpr std::size_t OFFSET_ABORT = 0;
    static constexpr std::size_t OFFSET_PAD = 1; // 3 bytes
    static constexpr std::size_t OFFSET_FRAME = 4;
    static constexpr std::size_t OFFSET_INDEX = 8;
    // The index the master sends.
    static constexpr std::uint32_t MASTER_INDEX = 63;

    bool abort = false; // the sender shuts down or lost the cluster
    std::int32_t frame = 0;
    std::uint32_t index = 0; // client index 0 to 62, or MASTER_INDEX

    // Writes the SIZE bytes; the pad is 0.
    void encode(unsigned char* out) const;
    // False, nothing set, unless the datagram has exactly SIZE bytes.
    static bool decode(const unsigned char* in, std::size_t size, QuvClusterSyncDatagram& datagram);
};
