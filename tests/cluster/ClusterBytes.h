#pragma once
// Byte helpers of the cluster's wire tests: records written out as hex and
// expected bytes read from hex text.

#include <cstddef>
#include <string>
#include <vector>

namespace clustertest {

// The bytes as lower-case hex pairs separated by blanks.
inline std::string hex(const unsigned char* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (i > 0)
            text += ' ';
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::string hex(const std::vector<unsigned char>& bytes) { return hex(bytes.data(), bytes.size()); }

} // namespace clustertest
