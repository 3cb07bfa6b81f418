#pragma once
// The byte layer of the user-state record exchanged between cluster machines:
// unsigned 32-bit integers and IEEE single-precision floats, four bytes each,
// little-endian, one after another with no gaps or alignment. Both sides go
// byte by byte with shifts, never by casting into the buffer, so the record
// reads the same on any host and from any address.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Appends fields to a byte vector.
class QuvUserStateWriter
{
public:
    explicit QuvUserStateWriter(std::vector<unsigned char>& out) : _out(out) {}

    void u32(std::uint32_t value);
    void f32(float value);
    // The bytes as they are.
    void bytes(const unsigned char* data, std::size_t size);
    // The length of the text plus 1, the text and a zero byte.
    void text(const std::string& value);

private:
    std::vector<unsigned char>& _out;
};

// Reads fields from a byte block without ever reading past its end.
class QuvUserStateReader
{
public:
    QuvUserStateReader(const unsigned char* data, std::size_t size) : _data(data), _size(size) {}

    // The bytes not read yet.
    std::size_t remaining() const { return _size - _position; }
    // The next field; false, nothing read, when fewer than 4 bytes remain.
    bool u32(std::uint32_t& value);
    bool f32(float& value);
    // A length-prefixed text: the length L (not 0, at most the bytes after
    // it) and then L bytes, of which the first L - 1 are the text. False
    // when the length is missing, 0 or too long; the length stays read.
    bool text(std::string& value);
    // The next size bytes; false, nothing read, when fewer remain.
    bool bytes(std::vector<unsigned char>& value, std::size_t size);

private:
    const unsigned char* _data;
    std::size_t _size;
    std::size_t _position = 0;
};
