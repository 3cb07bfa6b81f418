#pragma once
// QuvClusterCommandHeader: the 40 bytes in front of every script command the
// master forwards to its clients over their TCP connections. A record with a
// message follows its header with the message bytes and one NUL; records
// follow each other without separators.

#include "bridge/CommandRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct QuvClusterCommandHeader
{
    static constexpr std::size_t SIZE = 40;
    static constexpr std::size_t OFFSET_MASK = 0;
    static constexpr std::size_t OFFSET_LENGTH = 8;
    static constexpr std::size_t OFFSET_COMMAND = 12;
    static constexpr std::size_t OFFSET_PARAM1 = 16;
    static constexpr std::size_t OFFSET_PARAM2 = 20;
    static constexpr std::size_t OFFSET_X = 24;
    static constexpr std::size_t OFFSET_Y = 28;
    static constexpr std::size_t OFFSET_Z = 32;
    static constexpr std::size_t OFFSET_Q = 36;

    std::uint64_t mask = 0;   // the clients that run the record (bit i + 1 for client i)
    std::uint32_t length = 0; // message length + 1 (its NUL); 0 without message
    std::uint32_t command = 0;
    std::int32_t param1 = 0;
    std::int32_t param2 = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float q = 0.0f;

    // Writes the SIZE bytes of the header.
    void encode(unsigned char* out) const;
    // The header of SIZE bytes.
    static QuvClusterCommandHeader decode(const unsigned char* in);
    // The record's fields, with the message to run it with (which must be
    // followed by a zero byte); an empty text when the record has none.
    QuvCommandRecord toRecord(const char* message, std::size_t messageSize) const;
};

// Appends the record for the clients of the mask: its header and, when the
// message is set and not empty, the message and a NUL.
void appendCommandRecord(std::vector<unsigned char>& out, const QuvCommandRecord& record, std::uint64_t mask);
