// The image-data operations of QuvTexture: placing images and 3D slices,
// raw pixel data, loading, saving and blank textures.

#include "effects/textures/QuvTexture.h"

#include "effects/textures/TextureFunctions.h"
#include "effects/textures/TextureImageLimits.h"
#include "effects/textures/TextureReadBack.h"
#include "scene/LoaderUtils.h"
#include "scene/ThreadStates.h"

#include <osg/Image>
#include <osg/Notify>
#include <osg/Texture2DArray>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

#include <cstring>
#include <ostream>

namespace {

// A new image over a copy of the bytes (or zeros when data is null), owned by the image.
osg::Image* makeImage(int width, int height, int depth, int internalFormat, int pixelFormat, const char* data,
                      std::size_t bytes)
{
    auto* block = new unsigned char[bytes];
    if (data)
        std::memcpy(block, data, bytes);
    else
        std::memset(block, 0, bytes);
    auto* image = new osg::Image;
    image->setImage(width, height, depth, internalFormat, static_cast<GLenum>(pixelFormat), GL_UNSIGNED_BYTE, block,
                    osg::Image::USE_NEW_DELETE, 1);
    return image;
}

bool hasData(const osg::Image* image) { return image && image->data(); }

bool refuseImageDataSize(int width, int height, int depth)
{
    osg::notify(osg::FATAL) << "** ERROR: Invalid size for image data ( " << width << " x " << height << " x " << depth << " )"
             << std::endl;
    return false;
}

QuvTexture* refuseBlankSize(int width, int height, int depth)
{
    osg::notify(osg::FATAL) << "** ERROR: Invalid size for blank texture ( " << width << " x " << height << " x " << depth << " )"
             << std::endl;
    return nullptr;
}

} // namespace

int QuvTexture::imageCount() const
{
    // An array's layers are its depth; the scene graph grows its image list only as layers get images.
    if (_kind == TEXTURE_2D_ARRAY)
        return _texture->getTextureDepth();
    return static_cast<int>(_texture->getNumImages());
}

osg::Image* QuvTexture::GetImage(int face) const
{
    if (face < 0 || face >= imageCount() || face >= static_cast<int>(_texture->getNumImages()))
        return nullptr;
    if (_kind == TEXTURE_CUBE_MAP)
        face = toCubeFace(face);
    return _texture->getImage(static_cast<unsigned>(face));
}

bool QuvTexture::placeSlice(osg::Image* image, int face, bool& placed)
{
    placed = false;
    osg::Image* current = _texture->getImage(0);
    const std::string& name = image->getFileName();
    if (hasData(current) && hasData(image) && image->r() == 1)
    {
        // Data type and packing count too: a slice of another element size
        // would be copied with the wrong number of bytes.
        const bool sameFormat = image->getPixelFormat() == current->getPixelFormat() &&
                                image->getDataType() == current->getDataType() &&
                                image->getPacking() == current->getPacking();
        const bool validSlice = current->r() > 1 && face >= 0 && face < current->r();
        const bool sameSize = image->s() == current->s() && image->t() == current->t();
        if (sameFormat && validSlice && sameSize)
        {
            osg::ref_ptr<osg::Image> target = current;
            if (imageHasBufferViews(current))
            {
                target = new osg::Image(*current, osg::CopyOp::DEEP_COPY_ALL);
                target->setUserDataContainer(nullptr);
            }
            target->copySubImage(0, 0, face, image);
            target->dirty();
            if (target != current)
                _texture->setImage(0, target.get());
            placed = true;
            return true;
        }
        if (face <= 0)
            return false;
        if (!sameFormat)
            osg::notify(osg::FATAL) << "** ERROR: '" << name << "' does not contain same pixel format as 3D image" << std::endl;
        else if (!sameSize)
            osg::notify(osg::FATAL) << "** ERROR: Size of '" << name << "' (" << image->s() << " x " << image->t()
                     << ") does not match size of 3D image (" << current->s() << " x " << current->t() << ")"
                     << std::endl;
        else
            osg::notify(osg::FATAL) << "** ERROR: '" << name << "' cannot be loaded into depth " << face
                     << " of 3D texture. Valid range is 0-" << current->r() - 1 << std::endl;
        return true;
    }
    if (face <= 0)
        return false;
    osg::notify(osg::FATAL) << "** ERROR: Cannot load '" << name << "' into existing 3D image" << std::endl;
    return true;
}

bool QuvTexture::SetImage(osg::Image* image, int face)
{
    if (!image)
        return false;
    if (_kind == TEXTURE_3D)
    {
        bool placed = false;
        if (placeSlice(image, face, placed))
            return placed;
    }
    return placeImage(image, face);
}

bool QuvTexture::placeImage(osg::Image* image, int face)
{
    if (face < 0 || face >= imageCount())
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot set image for texture, invalid face: " << face << std::endl;
        return false;
    }
    const bool resized = image->s() != _texture->getTextureWidth() || image->t() != _texture->getTextureHeight() ||
                         image->r() != _texture->getTextureDepth();
    const unsigned index = static_cast<unsigned>(_kind == TEXTURE_CUBE_MAP ? toCubeFace(face) : face);
    _texture->setImage(index, image);
    if (resized)
    {
        _texture->dirtyTextureObject();
        dirtyQuads();
    }
    _translucent = image->isImageTranslucent();
    return true;
}

bool QuvTexture::SetImageData(int format, int width, int height, int depth, const char* data, int size, int face)
{
    if (width < 1 || height < 1 || depth < 1)
        return refuseImageDataSize(width, height, depth);
    int internalFormat = 0, pixelFormat = 0, bytesPerPixel = 0;
    if (!imageFormatFromCode(format, internalFormat, pixelFormat, bytesPerPixel))
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid pixel format specified for image data (" << format << ")" << std::endl;
        return false;
    }
    const int imageHeight = _kind == TEXTURE_1D ? 1 : height;
    const int imageDepth = _kind == TEXTURE_3D ? depth : 1;
    if (!imageSizeWithinLimits(_kind, width, imageHeight, imageDepth, bytesPerPixel))
        return refuseImageDataSize(width, height, depth);
    const std::uint64_t needed = imageByteCount(width, bytesPerPixel, imageHeight, imageDepth);
    if (!data || size < 0 || static_cast<std::uint64_t>(size) < needed)
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid buffer size for image data, expected " << needed << " bytes, got " << size
                 << " bytes." << std::endl;
        return false;
    }
    osg::Image* current = GetImage(face);
    if (hasData(current) && !imageHasBufferViews(current) && current->s() == width && current->t() == imageHeight &&
        current->r() == imageDepth && current->getPixelFormat() == static_cast<GLenum>(pixelFormat) &&
        current->getDataType() == GL_UNSIGNED_BYTE && current->getPacking() == 1)
    {
        std::memcpy(current->data(), data, needed);
        current->dirty();
        return true;
    }
    osg::ref_ptr<osg::Image> image =
        makeImage(width, imageHeight, imageDepth, internalFormat, pixelFormat, data, static_cast<std::size_t>(needed));
    return SetImage(image.get(), face);
}

osg::ref_ptr<osg::Image> QuvTexture::ReadImageFile(const char* file)
{
    const char* name = file ? file : "";
    osg::ref_ptr<osg::Image> image = LoaderUtils::readImageFile(name, nullptr).getImage();
    if (!image)
        osg::notify(osg::FATAL) << "** ERROR: Failed to load texture: '" << name << "'" << std::endl;
    return image;
}

osg::ref_ptr<osg::Image> QuvTexture::ReadImageBuffer(const char* name, const char* buffer, unsigned size)
{
    if (!buffer)
        return nullptr;
    return LoaderUtils::readImageFromBuffer(name ? name : "", buffer, size, nullptr).getImage();
}

bool QuvTexture::SetLoadedImage(const char* name, osg::Image* image, int face)
{
    if (!image)
        return false;
    const bool layered = _kind == TEXTURE_3D || _kind == TEXTURE_CUBE_MAP || _kind == TEXTURE_2D_ARRAY;
    if (!layered || face == 0)
        SetFilename(name ? name : "");
    return SetImage(image, face);
}

osg::ref_ptr<osg::Image> QuvTexture::ImageToSave(const char* file, int face)
{
    osg::ref_ptr<osg::Image> image = GetImage(face);
    if (!image)
        image = readBackImage(face, GL_UNSIGNED_BYTE);
    else if (hasData(image.get()))
        image = new osg::Image(*image, osg::CopyOp::DEEP_COPY_ALL);
    if (!hasData(image.get()))
    {
        osg::notify(osg::FATAL) << "** ERROR: Texture does not contain image data, cannot save to file '"
                 << (file ? file : "") << "'" << std::endl;
        return nullptr;
    }
    return image;
}

bool QuvTexture::WriteImageFile(const osg::Image& image, const char* file)
{
    return osgDB::writeImageFile(image, file ? file : "", osgDB::Registry::instance()->getOptions());
}

osg::Image* QuvTexture::readBackImage(int face, int type)
{
    return readTextureImage(_texture.get(), getStateForCurrentThread(), face, type);
}

bool QuvTexture::LoadFile(const char* file, int face)
{
    return SetLoadedImage(file, ReadImageFile(file).get(), face);
}

bool QuvTexture::LoadBuffer(const char* name, const char* buffer, unsigned size, int face)
{
    return SetLoadedImage(name, ReadImageBuffer(name, buffer, size).get(), face);
}

bool QuvTexture::Save(const char* file, int face)
{
    osg::ref_ptr<osg::Image> image = ImageToSave(file, face);
    return image && WriteImageFile(*image, file);
}

bool QuvTexture::SaveToBuffer(const char* name, std::ostream& stream, int face, int type)
{
    const std::string bufferName = name ? name : "";
    osg::ref_ptr<osg::Image> image = GetImage(face);
    if (!image)
        image = readBackImage(face, type);
    if (!hasData(image.get()))
    {
        osg::notify(osg::FATAL) << "** ERROR: Texture does not contain image data, cannot save to buffer" << std::endl;
        return false;
    }
    const std::string format = LoaderUtils::getFileExtension(bufferName);
    if (format.empty())
    {
        osg::notify(osg::FATAL) << "** ERROR: '" << bufferName << "' must contain an extension for saving to buffer" << std::endl;
        return false;
    }
    if (format == "<raw>")
    {
        const std::uint64_t bytes = std::uint64_t(image->getRowSizeInBytes()) * image->t() * image->r();
        stream.write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(bytes));
        return true;
    }
    osgDB::ReaderWriter* writer = osgDB::Registry::instance()->getReaderWriterForExtension(format);
    if (!writer)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot save '" << bufferName << "' to buffer because extension is not supported"
                 << std::endl;
        return false;
    }
    if (writer->writeImage(*image, stream, osgDB::Registry::instance()->getOptions()).success())
        return true;
    osg::notify(osg::FATAL) << "** ERROR: Failed to save '" << bufferName << "' to buffer" << std::endl;
    return false;
}

QuvTexture* QuvTexture::CreateBlankTexture(int kind, int format, int width, int height, int depth)
{
    if (width < 1 || height < 1 || depth < 1)
        return refuseBlankSize(width, height, depth);
    const int knownKind = kind >= TEXTURE_1D && kind <= TEXTURE_2D_ARRAY ? kind : TEXTURE_2D;
    int images = 1, imageHeight = height, imageDepth = 1;
    switch (knownKind)
    {
    case TEXTURE_CUBE_MAP: images = 6; break;
    case TEXTURE_2D_ARRAY: images = depth; break;
    case TEXTURE_3D: imageDepth = depth; break;
    case TEXTURE_1D: imageHeight = 1; break;
    default: break;
    }
    int internalFormat = 0, pixelFormat = 0, bytesPerPixel = 0;
    if (!imageFormatFromCode(format, internalFormat, pixelFormat, bytesPerPixel))
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid pixel format specified for blank texture (" << format << ")" << std::endl;
        return nullptr;
    }
    // Checked before anything is allocated: the product of the sides can pass any int.
    if (!imageSizeWithinLimits(knownKind, width, imageHeight, imageDepth, bytesPerPixel, images))
        return refuseBlankSize(width, height, depth);
    osg::ref_ptr<QuvTexture> texture = new QuvTexture(kind);
    if (knownKind == TEXTURE_2D_ARRAY)
        static_cast<osg::Texture2DArray*>(texture->GetTexture())->setTextureDepth(depth);
    const auto bytes = static_cast<std::size_t>(imageByteCount(width, bytesPerPixel, imageHeight, imageDepth));
    for (int i = 0; i < images; ++i)
    {
        osg::ref_ptr<osg::Image> image =
            makeImage(width, imageHeight, imageDepth, internalFormat, pixelFormat, nullptr, bytes);
        texture->SetImage(image.get(), i);
    }
    texture->SetFilter(0, GL_LINEAR);
    texture->SetFilter(1, GL_LINEAR);
    for (int axis = 0; axis < 3; ++axis)
        texture->SetWrap(axis, GL_CLAMP_TO_EDGE);
    texture->SetMode(-22, 0);
    return texture.release();
}
