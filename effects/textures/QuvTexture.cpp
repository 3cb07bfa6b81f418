#include "effects/textures/QuvTexture.h"

#include "effects/textures/QuvTextureData.h"
#include "effects/textures/TextureFunctions.h"
#include "render/QuvRenderNode.h"

#include <osg/Image>
#include <osg/Texture2D>

void QuvTexture::SetID(int id)
{
    quv::Object::SetID(id);
    mark();
}

void QuvTexture::SetTexture(osg::Texture* texture)
{
    _texture = texture;
    if (_id != -1)
        mark();
}

void QuvTexture::mark()
{
    if (_texture)
        _texture->setUserData(new QuvTextureData(_id, 0));
}

void QuvTexture::SetImage(osg::Image* image, int)
{
    // Stand-in: only 2D textures take images until the texture kinds are built.
    if (auto* texture2D = dynamic_cast<osg::Texture2D*>(_texture.get()))
        texture2D->setImage(image);
}

bool QuvTexture::hasAlpha() const
{
    return textureHasAlpha(_texture.get());
}

void QuvTexture::Apply(osg::StateSet*, int, bool) {}

namespace {

// Pixel-format codes by index, with the render-texture source format and type.
struct PixelFormat
{
    GLenum internalFormat;
    GLenum sourceFormat;
    GLenum sourceType;
};

constexpr GLenum kNone = 0;
const PixelFormat kPixelFormats[16] = {
    {GL_RGB, kNone, kNone},
    {GL_RGBA, kNone, kNone},
    {0x881B, GL_RGB, GL_FLOAT},
    {0x881A, GL_RGBA, GL_FLOAT},
    {0x8815, GL_RGB, GL_FLOAT},
    {0x8814, GL_RGBA, GL_FLOAT},
    {GL_DEPTH_COMPONENT, kNone, kNone},
    {0x81A5, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE},
    {0x81A6, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE},
    {0x81A7, GL_DEPTH_COMPONENT, GL_FLOAT},
    {GL_LUMINANCE, kNone, kNone},
    {GL_ALPHA, kNone, kNone},
    {GL_LUMINANCE_ALPHA, kNone, kNone},
    {0x80E0, kNone, kNone},
    {0x80E1, kNone, kNone},
    {0x88F0, 0x84F9, 0x84FA},
};

bool isRenderFormat(int code) { return (code >= 0 && code <= 9) || code == 15; }

} // namespace

int QuvTexture::GetType() const
{
    if (!_texture)
        return 1;
    switch (_texture->getTextureTarget())
    {
    case GL_TEXTURE_1D: return 0;
    case GL_TEXTURE_3D: return 2;
    case GL_TEXTURE_CUBE_MAP: return 3;
    case GL_TEXTURE_RECTANGLE: return 4;
    case GL_TEXTURE_2D_MULTISAMPLE: return 5;
    case GL_TEXTURE_2D_ARRAY_EXT: return 6;
    default: return 1;
    }
}

bool QuvTexture::ResetSize()
{
    if (!_inheritSize)
        return false;
    if (auto* texture2D = dynamic_cast<osg::Texture2D*>(_texture.get()))
    {
        texture2D->setTextureSize(0, 0);
        texture2D->dirtyTextureObject();
    }
    return true;
}

void QuvTexture::SetFormat(int code)
{
    if (!_texture || !isRenderFormat(code) || formatFromInternalFormat(_texture.get()) == code)
        return;
    const PixelFormat& format = kPixelFormats[code];
    _texture->setInternalFormatMode(osg::Texture::USE_USER_DEFINED_FORMAT);
    _texture->setInternalFormat(static_cast<GLint>(format.internalFormat));
    _texture->setSourceFormat(format.sourceFormat);
    _texture->setSourceType(format.sourceType);
    _texture->dirtyTextureObject();
    QuvRenderNode::textureChanged(this);
}

int QuvTexture::formatFromInternalFormat(const osg::Texture* texture)
{
    if (!texture)
        return -1;
    const osg::Image* image = texture->getNumImages() > 0 ? texture->getImage(0) : nullptr;
    const GLenum format = image ? image->getPixelFormat() : static_cast<GLenum>(texture->getInternalFormat());
    for (int code = 0; code < 16; ++code)
        if (kPixelFormats[code].internalFormat == format)
            return code;
    return -1;
}
