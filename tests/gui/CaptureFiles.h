#pragma once
// The capture files the built-in keys write: finding them by name in a folder
// and reading a bitmap's size and pixels.

#include <dirent.h>

#include <array>
#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace quvtest {

// The 32-bit little-endian integer at the offset.
inline int littleEndian32(const std::string& bytes, std::size_t at)
{
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + i])); };
    return static_cast<int>(byteAt(0) | byteAt(1) << 8 | byteAt(2) << 16 | byteAt(3) << 24);
}

// The names in the folder that match the pattern whole; empty when it cannot be read.
inline std::vector<std::string> filesMatching(const std::string& folder, const std::regex& pattern)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::regex_match(entry->d_name, pattern))
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Width and height of the bitmap file's bytes (a bottom-up or top-down
// BITMAPINFOHEADER); -1, -1 when they are no bitmap.
inline std::pair<int, int> bitmapSize(const std::string& bytes)
{
    if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0)
        return {-1, -1};
    return {littleEndian32(bytes, 18), std::abs(littleEndian32(bytes, 22))};
}

// The red, green and blue of pixel (x, y), y counted from the top, of a 24-
// or 32-bit bitmap; -1s when it lies outside or the bytes are no such bitmap.
inline std::array<int, 3> bitmapPixel(const std::string& bytes, int x, int y)
{
    const std::pair<int, int> size = bitmapSize(bytes);
    const int bits = size.first > 0 ? static_cast<unsigned char>(bytes[28]) : 0;
    if ((bits != 24 && bits != 32) || x < 0 || y < 0 || x >= size.first || y >= size.second)
        return {-1, -1, -1};
    const int pixelBytes = bits / 8;
    const int rowBytes = (size.first * pixelBytes + 3) / 4 * 4;
    const int row = littleEndian32(bytes, 22) > 0 ? size.second - 1 - y : y; // positive height: bottom-up
    const std::size_t at = static_cast<std::size_t>(littleEndian32(bytes, 10)) +
                           static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x) * pixelBytes;
    if (at + 3 > bytes.size())
        return {-1, -1, -1};
    auto byteAt = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(bytes[i])); };
    return {byteAt(at + 2), byteAt(at + 1), byteAt(at)};
}

} // namespace quvtest
