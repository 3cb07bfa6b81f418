#include "effects/textures/TextureFunctions.h"

#include <osg/Image>
#include <osg/Texture>
#include <osg/ValueObject>

namespace {

bool isAlphaFormat(GLenum format)
{
    switch (format)
    {
    case GL_ALPHA:
    case GL_RGBA:
    case GL_LUMINANCE_ALPHA:
    case GL_BGRA:
    case GL_COMPRESSED_RGBA_S3TC_DXT1_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT:
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT:
    case GL_COMPRESSED_ALPHA_ARB:
    case GL_COMPRESSED_LUMINANCE_ALPHA_ARB:
    case GL_COMPRESSED_RGBA_ARB:
        return true;
    default:
        return false;
    }
}

bool isMipmapFilter(int mode)
{
    return mode >= GL_NEAREST_MIPMAP_NEAREST && mode <= GL_LINEAR_MIPMAP_LINEAR;
}

bool hasImage(const osg::Texture& texture)
{
    return texture.getNumImages() > 0 && texture.getImage(0) != nullptr;
}

} // namespace

bool textureHasAlpha(const osg::Texture* texture)
{
    if (!texture)
        return false;
    if (hasImage(*texture))
        return isAlphaFormat(texture->getImage(0)->getPixelFormat());
    return isAlphaFormat(static_cast<GLenum>(texture->getInternalFormat()));
}

void setTextureFilter(osg::Texture* texture, int which, int mode)
{
    if (!texture)
        return;
    const osg::Texture::FilterParameter parameter = which == 0 ? osg::Texture::MIN_FILTER : osg::Texture::MAG_FILTER;
    if (hasImage(*texture) && which == 0 && !isMipmapFilter(texture->getFilter(osg::Texture::MIN_FILTER)) &&
        isMipmapFilter(mode))
        texture->dirtyTextureObject();
    texture->setFilter(parameter, static_cast<osg::Texture::FilterMode>(mode));
}

void setTextureUnRefImageDataAfterApply(osg::Texture* texture, bool on)
{
    if (!texture || texture->getDataVariance() == osg::Object::DYNAMIC || texture->getUnRefImageDataAfterApply() == on)
        return;
    texture->setUnRefImageDataAfterApply(on);
    if (on && hasImage(*texture))
        texture->dirtyTextureObject();
}

void setTextureResizeNonPowerOfTwoHint(osg::Texture* texture, bool on)
{
    if (!texture || texture->getResizeNonPowerOfTwoHint() == on)
        return;
    texture->setResizeNonPowerOfTwoHint(on);
    if (hasImage(*texture))
        texture->dirtyTextureObject();
}

namespace {
const char* const kBorderRectName = "quv_texture_border_rect";
const char* const kBufferViewsName = "quv_buffer_views";
} // namespace

void getTextureBorderRect(const osg::Texture* texture, float out[4])
{
    osg::Vec4f rect(0.5f, 0.5f, 0.5f, 0.5f);
    if (texture)
        texture->getUserValue(kBorderRectName, rect);
    for (int i = 0; i < 4; ++i)
        out[i] = rect[i];
}

void setTextureBorderRect(osg::Texture* texture, const float rect[4])
{
    if (texture)
        texture->setUserValue(kBorderRectName, osg::Vec4f(rect[0], rect[1], rect[2], rect[3]));
}

bool imageHasBufferViews(const osg::Image* image)
{
    int views = 0;
    return image && image->getUserValue(kBufferViewsName, views) && views > 0;
}
