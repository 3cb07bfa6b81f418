// Raw pixel data and blank textures with fuzzed kinds, formats, sizes, faces
// and bytes: the size checks must refuse what does not fit before anything is
// allocated or copied, and an accepted image must hold exactly its bytes.
//
// Input: seven little-endian 32-bit integers (kind, blank format, width,
// height, depth, data format, face), then the pixel bytes. Sizes whose byte
// count a texture could accept but that would take more than 4 MB are
// skipped: allocating them is no fault, only slow.

#include "effects/textures/QuvTexture.h"

#include <osg/Image>
#include <osg/Notify>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::int32_t readInt(const std::uint8_t* data)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | data[i];
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

std::uint64_t magnitude(std::int32_t value)
{
    return value < 0 ? std::uint64_t(-std::int64_t(value)) : std::uint64_t(value);
}

// False for sizes that may be accepted and then allocate a lot, or many
// layers (each its own image: slow, and no fault either). The sides a
// kind uses and its number of images decide: a 1D texture ignores the height,
// only a volume uses the depth, a cube map has six images and an array one a
// layer.
bool worthTrying(int kind, std::int32_t width, std::int32_t height, std::int32_t depth)
{
    if (kind < QuvTexture::TEXTURE_1D || kind > QuvTexture::TEXTURE_2D_ARRAY)
        kind = QuvTexture::TEXTURE_2D;
    const std::uint64_t usedHeight = kind == QuvTexture::TEXTURE_1D ? 1 : magnitude(height);
    const std::uint64_t usedDepth = kind == QuvTexture::TEXTURE_3D ? magnitude(depth) : 1;
    std::uint64_t images = 1;
    if (kind == QuvTexture::TEXTURE_CUBE_MAP)
        images = 6;
    else if (kind == QuvTexture::TEXTURE_2D_ARRAY)
        images = magnitude(depth);
    // In floating point: the product of four 32-bit magnitudes may not fit 64 bits.
    const double all = double(magnitude(width)) * double(usedHeight) * double(usedDepth) * double(images);
    const double largestPixel = 16.0;
    return all > double(INT32_MAX) || (all * largestPixel <= double(4 << 20) && images <= 64);
}

} // namespace

// Refusals are logged at error level for most inputs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    osg::setNotifyLevel(osg::ALWAYS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 28)
        return 0;
    const int kind = readInt(data);
    const int blankFormat = readInt(data + 4);
    const int width = readInt(data + 8);
    const int height = readInt(data + 12);
    const int depth = readInt(data + 16);
    const int dataFormat = readInt(data + 20);
    const int face = readInt(data + 24);
    const char* pixels = reinterpret_cast<const char*>(data + 28);
    const int pixelBytes = static_cast<int>(size - 28);
    if (!worthTrying(kind, width, height, depth))
        return 0;

    osg::ref_ptr<QuvTexture> texture = QuvTexture::CreateBlankTexture(kind, blankFormat, width, height, depth);
    if (!texture)
        texture = new QuvTexture(kind);
    if (!texture->SetImageData(dataFormat, width, height, depth, pixels, pixelBytes, face))
        return 0;
    // An accepted image of the given size holds no more bytes than were given.
    const osg::Image* image = texture->GetImage(face);
    if (image && image->s() == width && image->t() == height && image->r() == depth &&
        image->getTotalSizeInBytes() > unsigned(pixelBytes))
        std::abort();
    return 0;
}
