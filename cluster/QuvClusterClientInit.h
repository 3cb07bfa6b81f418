#pragma once
// QuvClusterClientInfo: how a machine shows itself to the others (76 bytes,
// in the shared block and in the client's init record).
// QuvClusterClientInit: the 116-byte record a client sends its master right
// after accepting the connection.

#include <cstddef>
#include <cstdint>
#include <string>

struct QuvClusterClientInfo
{
    static constexpr std::size_t SIZE = 76;
    static constexpr std::size_t OFFSET_SWITCHES = 0;
    static constexpr std::size_t OFFSET_REPRESENTATION = 4;
    static constexpr std::size_t OFFSET_COLOUR = 8;
    static constexpr std::size_t OFFSET_NAME = 12;
    static constexpr std::size_t NAME_BYTES = 64;

    enum Representation : std::uint32_t
    {
        REPRESENTATION_AVATAR = 1,
        REPRESENTATION_FRUSTUM = 2,
    };

    std::uint32_t observerSwitches = 0; // bits 0 and 1, not interpreted
    std::uint32_t representation = REPRESENTATION_AVATAR;
    std::uint32_t colour = 0xFFFFFF; // red in the low byte, then green, blue
    std::string displayName;         // at most 63 bytes travel

    // Writes the SIZE bytes.
    void encode(unsigned char* out) const;
    // The info of SIZE bytes.
    static QuvClusterClientInfo decode(const unsigned char* in);
};

struct QuvClusterClientInit
{
    static constexpr std::size_t SIZE = 116;
    static constexpr std::size_t OFFSET_FLAGS = 0;
    static constexpr std::size_t OFFSET_INDEX = 4;
    static constexpr std::size_t OFFSET_VERSION = 8;
    static constexpr std::size_t VERSION_BYTES = 32;
    static constexpr std::size_t OFFSET_INFO = 40;
    // The shared-block flags a client reports (observer client, show a
    // representation, keep the observer root visible).
    static constexpr std::uint32_t REPORTED_FLAGS = 0x3400;

    std::uint32_t flags = 0;
    std::uint32_t clientIndex = 0;
    std::string version; // at most 31 bytes travel
    QuvClusterClientInfo info;

    // Writes the SIZE bytes.
    void encode(unsigned char* out) const;
    // False, nothing set, unless the record has exactly SIZE bytes.
    static bool decode(const unsigned char* in, std::size_t size, QuvClusterClientInit& init);
    // Whether the version field starts with the text and its NUL: a master
    // takes only clients of its own version.
    static bool versionMatches(const unsigned char* in, const char* version);
};
