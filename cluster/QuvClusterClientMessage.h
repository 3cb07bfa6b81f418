#pragma once
// QuvClusterClientMessage: the 72 bytes in front of every message a client
// sends its master over their TCP connection (events, display activation,
// resource requests, the observer's view and user state). A message with a
// payload follows its header with the payload bytes and one NUL.

#include <cstddef>
#include <cstdint>
#include <vector>

struct QuvClusterClientMessage
{
    static constexpr std::size_t SIZE = 72;
    static constexpr std::size_t OFFSET_INDEX = 0;
    static constexpr std::size_t OFFSET_LENGTH = 4;
    static constexpr std::size_t OFFSET_KIND = 8;
    static constexpr std::size_t OFFSET_EVENT_ID = 12;
    static constexpr std::size_t OFFSET_VALUES = 16; // three int32: A, B, C
    static constexpr std::size_t OFFSET_UNUSED = 28; // 4 bytes
    static constexpr std::size_t OFFSET_REALS = 32;  // seven float32
    static constexpr std::size_t OFFSET_TAIL = 60;   // 12 bytes, not used

    enum Kind : std::uint32_t
    {
        KIND_EVENT = 1,
        KIND_ACTIVATE_DISPLAY = 2,
        KIND_RESOURCE_REQUEST = 3,
        KIND_VIEW = 4,
        KIND_USER_STATE = 5,
    };

    std::uint32_t clientIndex = 0;
    std::uint32_t length = 0; // payload length + 1 (its NUL); 0 without payload
    std::uint32_t kind = 0;
    std::uint32_t eventId = 0; // kind 1 only
    // Event values A, B and C.
    std::int32_t values[3] = {0, 0, 0};
    // Event values D to G; a view message holds its position in 0 to 2 and
    // its rotation quaternion x, y, z, w in 3 to 6.
    float reals[7] = {0, 0, 0, 0, 0, 0, 0};

    // Writes the SIZE bytes of the header; the unused bytes are 0.
    void encode(unsigned char* out) const;
    // The header of SIZE bytes.
    static QuvClusterClientMessage decode(const unsigned char* in);
};

// Appends the message: its header with the length field set from the
// payload (payload size + 1, or 0 when there is none), then the payload and
// a NUL.
void appendClientMessage(std::vector<unsigned char>& out, QuvClusterClientMessage message,
                         const unsigned char* payload, std::size_t payloadSize);
