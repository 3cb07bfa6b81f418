#include "render/QuvUserState.h"

#include <cstring>

void QuvUserStateWriter::u32(std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        _out.push_back(static_cast<unsigned char>((value >> shift) & 0xFFu));
}

void QuvUserStateWriter::f32(float value)
{
    static_assert(sizeof(float) == sizeof(std::uint32_t), "the record stores 32-bit floats");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    u32(bits);
}

void QuvUserStateWriter::bytes(const unsigned char* data, std::size_t size)
{
    if (size)
        _out.insert(_out.end(), data, data + size);
}

void QuvUserStateWriter::text(const std::string& value)
{
    u32(static_cast<std::uint32_t>(value.size() + 1));
    bytes(reinterpret_cast<const unsigned char*>(value.data()), value.size());
    _out.push_back(0);
}

bool QuvUserStateReader::u32(std::uint32_t& value)
{
    if (remaining() < 4)
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(_data[_position + i]) << (8 * i);
    _position += 4;
    return true;
}

bool QuvUserStateReader::f32(float& value)
{
    std::uint32_t bits = 0;
    if (!u32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool QuvUserStateReader::text(std::string& value)
{
    std::uint32_t length = 0;
    if (!u32(length) || length == 0 || length > remaining())
        return false;
    value.assign(reinterpret_cast<const char*>(_data + _position), length - 1);
    _position += length;
    return true;
}

bool QuvUserStateReader::bytes(std::vector<unsigned char>& value, std::size_t size)
{
    if (size > remaining())
        return false;
    value.assign(_data + _position, _data + _position + size);
    _position += size;
    return true;
}
