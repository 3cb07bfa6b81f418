#include "gui/QuvResourceData.h"

#include "media/SoundMarkerImage.h"

#include <cstring>
#include <string>

// Made from gui/resources/logo.bmp by the build (cmake/EmbedBitmap.cmake).
extern const unsigned char kSplashLogoBitmap[];

namespace {

std::int32_t readInt32(const unsigned char* p)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                     (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

std::uint16_t readUint16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

const void* loadResourceData(int id, const char16_t* type)
{
    if (!type)
        return nullptr;
    const std::u16string kind(type);
    if (id == kSplashLogoResource && kind == u"BITMAP")
        return kSplashLogoBitmap;
    if (id == kSoundMarkerResource && kind == u"IMAGE")
        return kSoundMarkerImage;
    return nullptr;
}

bool decodeBitmapResource(const void* data, std::vector<std::uint8_t>& rgb, int& width, int& height)
{
    if (!data)
        return false;
    const auto* header = static_cast<const unsigned char*>(data);
    const std::int32_t headerSize = readInt32(header);
    const std::int32_t w = readInt32(header + 4), h = readInt32(header + 8);
    const std::uint16_t bits = readUint16(header + 14);
    const std::int32_t compression = readInt32(header + 16);
    if (headerSize < 40 || w <= 0 || h == 0 || bits != 24 || compression != 0)
        return false;
    const bool bottomUp = h > 0;
    const int rows = bottomUp ? h : -h;
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~static_cast<std::size_t>(3);
    const unsigned char* pixels = header + headerSize;
    rgb.assign(static_cast<std::size_t>(w) * rows * 3, 0);
    for (int y = 0; y < rows; ++y)
    {
        const unsigned char* source = pixels + stride * (bottomUp ? rows - 1 - y : y);
        std::uint8_t* target = &rgb[static_cast<std::size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x)
        {
            target[x * 3] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3];
        }
    }
    width = w;
    height = rows;
    return true;
}
