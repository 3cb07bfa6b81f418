#include "cluster/QuvClusterBytes.h"

#include <algorithm>

namespace quv::wire {

void putText(unsigned char* at, std::size_t bytes, const std::string& text)
{
    std::memset(at, 0, bytes);
    std::memcpy(at, text.data(), std::min(text.size(), bytes - 1));
}

std::string getText(const unsigned char* at, std::size_t bytes)
{
    std::size_t length = 0;
    while (length + 1 < bytes && at[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(at), length);
}

void putWide(unsigned char* at, std::size_t units, const std::u16string& text)
{
    std::memset(at, 0, units * 2);
    std::size_t count = std::min(text.size(), units - 1);
    for (std::size_t i = 0; i < count; ++i)
        putU16(at + 2 * i, text[i]);
}

std::u16string getWide(const unsigned char* at, std::size_t units)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < units; ++i)
    {
        char16_t unit = getU16(at + 2 * i);
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

} // namespace quv::wire
