#pragma once
// QuvClusterLaunchPacket: the 720-byte packet that asks a machine to start
// cluster clients (or the script once, outside a cluster). The master hands
// it to its own launcher for the clients on its machine.

#include <cstddef>
#include <cstdint>
#include <string>

struct QuvClusterLaunchPacket
{
    static constexpr std::size_t SIZE = 720;
    static constexpr std::size_t OFFSET_PORT = 0;
    static constexpr std::size_t OFFSET_PAD = 2; // 2 bytes
    static constexpr std::size_t OFFSET_KIND = 4;
    static constexpr std::size_t OFFSET_FLAGS = 8;
    static constexpr std::size_t OFFSET_RESERVED = 12; // 4 bytes
    static constexpr std::size_t OFFSET_MASK = 16;
    static constexpr std::size_t OFFSET_SCRIPT = 24;
    static constexpr std::size_t SCRIPT_UNITS = 260;
    static constexpr std::size_t OFFSET_COMPUTER = 544;
    static constexpr std::size_t COMPUTER_UNITS = 64;
    static constexpr std::size_t OFFSET_CONNECT_TIMEOUT = 672;
    static constexpr std::size_t OFFSET_FRAME_TIMEOUT = 676;
    static constexpr std::size_t OFFSET_SYNC_TIMEOUT = 680;
    static constexpr std::size_t OFFSET_VERSION = 684;
    static constexpr std::size_t VERSION_BYTES = 32;
    static constexpr std::size_t OFFSET_TAIL = 716; // 4 bytes

    // The kind that starts cluster clients; any other starts the script once.
    static constexpr std::uint32_t KIND_START_CLIENTS = 4;

    enum Flags : std::uint32_t
    {
        FLAG_SYNC = 0x1,
        FLAG_GPU_SYNC = 0x20,
        FLAG_RESOURCE_SYNC = 0x80,
        FLAG_64_BIT = 0x200,
    };

    std::int16_t port = 0; // the master port P
    std::uint32_t kind = KIND_START_CLIENTS;
    std::uint32_t flags = 0;
    std::uint64_t mask = 0; // bit i + 1 for each client index i to start
    std::u16string scriptPath;   // at most 259 units travel
    std::u16string computerName; // the master's; at most 63 units travel
    std::uint32_t connectTimeout = 0; // milliseconds
    std::uint32_t frameTimeout = 0;
    std::uint32_t syncTimeout = 0;
    std::string version; // at most 31 bytes travel

    // Writes the SIZE bytes; pads, reserved bytes and unused text units are 0.
    void encode(unsigned char* out) const;
    // False, nothing set, unless the packet has exactly SIZE bytes.
    static bool decode(const unsigned char* in, std::size_t size, QuvClusterLaunchPacket& packet);
};
