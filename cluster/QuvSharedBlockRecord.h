#pragma once
// QuvSharedBlockRecord: the 9,968-byte configuration a cluster process finds
// in its named shared block: the master's block lists the clients, a
// client's block says who it is and where its master runs. The launcher
// writes client blocks; a master may find one written by an outside tool.

#include "cluster/QuvClusterClientInit.h"
#include "cluster/QuvClusterLaunchPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct QuvSharedBlockRecord
{
    static constexpr std::size_t SIZE = 9968;
    static constexpr std::size_t MAX_CLIENTS = 63;
    static constexpr std::size_t OFFSET_PORT = 0;
    static constexpr std::size_t OFFSET_PAD = 2; // 2 bytes
    static constexpr std::size_t OFFSET_FLAGS = 4;
    static constexpr std::size_t OFFSET_CLIENT_COUNT = 8;
    static constexpr std::size_t OFFSET_CLIENT_INDEX = 12;
    static constexpr std::size_t OFFSET_POSITION = 16;
    static constexpr std::size_t OFFSET_MASTER_ADDRESS = 20;
    static constexpr std::size_t OFFSET_CLIENT_ADDRESSES = 24; // uint32[63]
    static constexpr std::size_t OFFSET_CLIENT_NAMES = 276;    // wchar[63][64]
    static constexpr std::size_t NAME_UNITS = 64;
    static constexpr std::size_t OFFSET_OBSERVER_FILE = 8340;
    static constexpr std::size_t OBSERVER_FILE_UNITS = 260;
    static constexpr std::size_t OFFSET_EXCLUSIONS = 8860;
    static constexpr std::size_t EXCLUSIONS_BYTES = 1000;
    static constexpr std::size_t OFFSET_INFO = 9860;
    static constexpr std::size_t OFFSET_CONNECT_TIMEOUT = 9936;
    static constexpr std::size_t OFFSET_FRAME_TIMEOUT = 9940;
    static constexpr std::size_t OFFSET_SYNC_TIMEOUT = 9944;
    static constexpr std::size_t OFFSET_PAD2 = 9948; // 4 bytes
    static constexpr std::size_t OFFSET_PROCESS = 9952;
    static constexpr std::size_t OFFSET_MASTER_PID = 9960;
    static constexpr std::size_t OFFSET_TAIL = 9964; // 4 bytes

    enum Flags : std::uint32_t
    {
        FLAG_SYNC = 0x1,
        FLAG_VALID = 0x4,
        FLAG_TRANSMIT_MOUSE = 0x8,
        FLAG_MASTER = 0x10,
        FLAG_GPU_SYNC = 0x20,
        FLAG_TERMINATE = 0x40, // the launcher ends this client before a new launch
        FLAG_RESOURCE_SYNC = 0x80,
        FLAG_OBSERVER = 0x400,
        FLAG_SHOW_REPRESENTATION = 0x1000,
        FLAG_OBSERVER_ROOT_VISIBLE = 0x2000,
    };

    // The name of the master's block on its machine.
    static const char* masterBlockName();
    // The name of the block of the client process with that id.
    static std::string clientBlockName(long pid);

    // The block of the client at that index and place among the clients of
    // its machine, as a launch of the packet writes it (without observer
    // data): flags 0x4 plus the packet's 0x1 and 0x20, the packet's port,
    // time-outs and master name, and the master's address.
    static QuvSharedBlockRecord launchedClient(const QuvClusterLaunchPacket& packet, std::uint32_t masterAddress,
                                               unsigned index, unsigned position);

    // The defaults of a block when it is made.
    std::int16_t port = 8501;
    std::uint32_t flags = 0;
    std::uint32_t clientCount = 0;    // master block
    std::uint32_t clientIndex = 0;    // client block
    std::uint32_t position = 0;       // client block: k among the clients on its machine
    std::uint32_t masterAddress = 0;  // client block: a.b.c.d as the high to low bytes
    std::uint32_t clientAddresses[MAX_CLIENTS] = {}; // master block, the same form
    std::u16string clientNames[MAX_CLIENTS]; // master block; a client's entry 0 names its master's machine
    std::u16string observerFile;
    std::string exclusionPatterns;
    QuvClusterClientInfo info;
    std::uint32_t connectTimeout = 15000; // milliseconds
    std::uint32_t frameTimeout = 20000;
    std::uint32_t syncTimeout = 10000;
    std::uint64_t process = 0;   // the client process the launcher keeps (its pid)
    std::uint32_t masterPid = 0; // the master that uses a master block; 0 when none

    // Writes the SIZE bytes; pads and unused text units are 0.
    void encode(unsigned char* out) const;
    // The record of SIZE bytes; the last unit of each text counts as 0.
    static QuvSharedBlockRecord decode(const unsigned char* in);
    // Whether the block holds a configuration (flag 0x4); a block without
    // it counts as absent.
    static bool holdsConfiguration(const unsigned char* in);
};
