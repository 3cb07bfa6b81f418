#pragma once
// The byte layer of every cluster record: little-endian fields written and
// read at fixed offsets, byte by byte, never by casting a buffer into a
// struct, so a record reads the same from any address and any peer. Texts of
// fixed width are NUL-padded; the last unit is always written as 0 and
// forced to 0 when read, so a peer that fills the whole field cannot make a
// reader run past it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quv::wire {

inline void putU8(unsigned char* at, std::uint8_t value) { at[0] = value; }

inline void putU16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

inline void putU32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void putU64(unsigned char* at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

inline void putI16(unsigned char* at, std::int16_t value) { putU16(at, static_cast<std::uint16_t>(value)); }
inline void putI32(unsigned char* at, std::int32_t value) { putU32(at, static_cast<std::uint32_t>(value)); }

inline void putF32(unsigned char* at, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(at, bits);
}

inline std::uint8_t getU8(const unsigned char* at) { return at[0]; }

inline std::uint16_t getU16(const unsigned char* at)
{
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline std::uint32_t getU32(const unsigned char* at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

inline std::uint64_t getU64(const unsigned char* at)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | at[i];
    return value;
}

inline std::int16_t getI16(const unsigned char* at) { return static_cast<std::int16_t>(getU16(at)); }
inline std::int32_t getI32(const unsigned char* at) { return static_cast<std::int32_t>(getU32(at)); }

inline float getF32(const unsigned char* at)
{
    std::uint32_t bits = getU32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An IPv4 address held as a.b.c.d in the high to low bytes goes on the wire
// in network byte order: a first.
inline void putAddress(unsigned char* at, std::uint32_t address)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(address >> (24 - 8 * i));
}

inline std::uint32_t getAddress(const unsigned char* at)
{
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | at[3];
}

// The same address as the socket layer holds it (its bytes in memory are
// the network order), and back.
inline std::uint32_t socketAddress(std::uint32_t address)
{
    unsigned char bytes[4];
    putAddress(bytes, address);
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline std::uint32_t hostAddress(std::uint32_t socketAddress)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &socketAddress, sizeof bytes);
    return getAddress(bytes);
}

// A text in a field of `bytes` bytes: at most bytes - 1 of it, then zeros.
void putText(unsigned char* at, std::size_t bytes, const std::string& text);
// The text of a field of `bytes` bytes up to its first zero; the last byte
// counts as zero whatever it holds.
std::string getText(const unsigned char* at, std::size_t bytes);
// The same for UTF-16LE fields of `units` code units.
void putWide(unsigned char* at, std::size_t units, const std::u16string& text);
std::u16string getWide(const unsigned char* at, std::size_t units);

// Compile-time checks that a record's fields follow each other as laid out.
constexpr bool follows(std::size_t offset, std::size_t size, std::size_t next) { return offset + size == next; }

} // namespace quv::wire
