#include "effects/textures/QuvTexture.h"

#include "effects/textures/QuvTextureData.h"
#include "effects/textures/TextureFunctions.h"
#include "render/QuvRenderNode.h"
#include "scene/TexQuadVisitors.h"
#include "scene/ThreadStates.h"

#include <osg/Image>
#include <osg/Notify>
#include <osg/State>
#include <osg/StateSet>
#include <osg/Texture1D>
#include <osg/Texture2D>
#include <osg/Texture2DArray>
#include <osg/Texture2DMultisample>
#include <osg/Texture3D>
#include <osg/TextureCubeMap>
#include <osg/TextureRectangle>

#include <algorithm>
#include <vector>

namespace {

osg::Texture* makeTextureObject(int kind)
{
    osg::Texture* texture = nullptr;
    switch (kind)
    {
    case QuvTexture::TEXTURE_1D: texture = new osg::Texture1D; break;
    case QuvTexture::TEXTURE_3D: texture = new osg::Texture3D; break;
    case QuvTexture::TEXTURE_CUBE_MAP: texture = new osg::TextureCubeMap; break;
    case QuvTexture::TEXTURE_RECTANGLE: texture = new osg::TextureRectangle; break;
    case QuvTexture::TEXTURE_2D_MULTISAMPLE: texture = new osg::Texture2DMultisample; break;
    case QuvTexture::TEXTURE_2D_ARRAY:
    {
        auto* array = new osg::Texture2DArray;
        array->setTextureDepth(1);
        texture = array;
        break;
    }
    default: texture = new osg::Texture2D; break;
    }
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_R, osg::Texture::CLAMP_TO_EDGE);
    texture->setDataVariance(osg::Object::STATIC);
    return texture;
}

// The kind of a texture object by its class; -1 outside the seven kinds.
int kindOf(const osg::Texture* texture)
{
    if (dynamic_cast<const osg::Texture2D*>(texture))
        return QuvTexture::TEXTURE_2D;
    if (dynamic_cast<const osg::TextureRectangle*>(texture))
        return QuvTexture::TEXTURE_RECTANGLE;
    if (dynamic_cast<const osg::TextureCubeMap*>(texture))
        return QuvTexture::TEXTURE_CUBE_MAP;
    if (dynamic_cast<const osg::Texture1D*>(texture))
        return QuvTexture::TEXTURE_1D;
    if (dynamic_cast<const osg::Texture3D*>(texture))
        return QuvTexture::TEXTURE_3D;
    if (dynamic_cast<const osg::Texture2DMultisample*>(texture))
        return QuvTexture::TEXTURE_2D_MULTISAMPLE;
    if (dynamic_cast<const osg::Texture2DArray*>(texture))
        return QuvTexture::TEXTURE_2D_ARRAY;
    return -1;
}

bool firstImageTranslucent(const osg::Texture& texture)
{
    const osg::Image* image = texture.getNumImages() > 0 ? texture.getImage(0) : nullptr;
    return image && image->isImageTranslucent();
}

struct RenderFormat
{
    GLint internalFormat;
    GLenum sourceFormat;
    GLenum sourceType;
};

// The render-texture column of the pixel-format codes; false for 10-14 and unknown codes.
bool renderFormatFromCode(int code, RenderFormat& format)
{
    static const RenderFormat formats[] = {
        {GL_RGB, 0, 0},
        {GL_RGBA, 0, 0},
        {GL_RGB16F_ARB, GL_RGB, GL_FLOAT},
        {GL_RGBA16F_ARB, GL_RGBA, GL_FLOAT},
        {GL_RGB32F_ARB, GL_RGB, GL_FLOAT},
        {GL_RGBA32F_ARB, GL_RGBA, GL_FLOAT},
        {GL_DEPTH_COMPONENT, 0, 0},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE},
        {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_FLOAT},
    };
    if (code >= 0 && code <= 9)
    {
        format = formats[code];
        return true;
    }
    if (code == 15)
    {
        format = {GL_DEPTH24_STENCIL8_EXT, GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT};
        return true;
    }
    return false;
}

GLenum firstImageFormatOrInternal(const osg::Texture& texture)
{
    if (texture.getNumImages() > 0 && texture.getImage(0))
        return texture.getImage(0)->getPixelFormat();
    return static_cast<GLenum>(texture.getInternalFormat());
}

} // namespace

QuvTexture::QuvTexture() : QuvTexture(TEXTURE_2D) {}

QuvTexture::QuvTexture(int kind)
{
    _kind = kind >= TEXTURE_1D && kind <= TEXTURE_2D_ARRAY ? kind : TEXTURE_2D;
    _texture = makeTextureObject(_kind);
}

QuvTexture::~QuvTexture() = default;

void QuvTexture::SetID(int id)
{
    quv::Object::SetID(id);
    mark();
}

void QuvTexture::mark()
{
    if (_texture)
        _texture->setUserData(new QuvTextureData(_id, 0));
}

void QuvTexture::Remove()
{
    if (_texture)
        _texture->setUserData(nullptr);
    quv::Object::Remove();
}

void QuvTexture::SetTexture(osg::Texture* texture)
{
    if (!texture)
        return;
    const int kind = kindOf(texture);
    if (kind < 0)
        return;
    // The mark moves with the handle; a texture object from a model keeps
    // user data of its own when the handle had no mark yet.
    if (_texture && _texture != texture && _texture->getUserData())
    {
        texture->setUserData(_texture->getUserData());
        _texture->setUserData(nullptr);
    }
    _texture = texture;
    _kind = kind;
    _translucent = firstImageTranslucent(*texture);
    SetAutoScale(_autoScale, nullptr);
}

bool QuvTexture::hasFirstImage() const
{
    return _texture->getNumImages() > 0 && _texture->getImage(0);
}

// ---- Sampling ----

void QuvTexture::SetFilter(int which, int mode) { setTextureFilter(_texture.get(), which, mode); }

int QuvTexture::GetFilter(int which) const
{
    return _texture->getFilter(which == 0 ? osg::Texture::MIN_FILTER : osg::Texture::MAG_FILTER);
}

void QuvTexture::SetWrap(int axis, int mode)
{
    if (axis >= 0 && axis <= 2)
        _texture->setWrap(static_cast<osg::Texture::WrapParameter>(osg::Texture::WRAP_S + axis),
                          static_cast<osg::Texture::WrapMode>(mode));
}

int QuvTexture::GetWrap(int axis) const
{
    if (axis < 0 || axis > 2)
        return 0;
    return _texture->getWrap(static_cast<osg::Texture::WrapParameter>(osg::Texture::WRAP_S + axis));
}

void QuvTexture::SetBorderColor(float r, float g, float b, float a)
{
    _texture->setBorderColor(osg::Vec4d(r, g, b, a));
    _texture->dirtyTextureParameters();
}

void QuvTexture::GetBorderColor(float out[4]) const
{
    const osg::Vec4d& color = _texture->getBorderColor();
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(color[i]);
}

void QuvTexture::SetBorderRect(float a, float b, float c, float d)
{
    const float rect[4] = {a, b, c, d};
    float current[4];
    getTextureBorderRect(_texture.get(), current);
    if (std::equal(rect, rect + 4, current))
        return;
    setTextureBorderRect(_texture.get(), rect);
    dirtyQuads();
}

void QuvTexture::GetBorderRect(float out[4]) const { getTextureBorderRect(_texture.get(), out); }

void QuvTexture::dirtyQuads()
{
    // The parent list changes if a quad takes the texture off; walk a copy.
    const osg::StateAttribute::ParentList parents = _texture->getParents();
    for (osg::StateSet* stateSet : parents)
        dirtyTextureQuads(stateSet);
}

void QuvTexture::SetCompression(int mode)
{
    _texture->setInternalFormatMode(static_cast<osg::Texture::InternalFormatMode>(mode));
    if (hasFirstImage())
        _texture->dirtyTextureObject();
}

int QuvTexture::GetCompression() const { return _texture->getInternalFormatMode(); }

void QuvTexture::SetAnisotropy(float value) { _texture->setMaxAnisotropy(std::max(value, 1.0f)); }

float QuvTexture::GetAnisotropy() const { return _texture->getMaxAnisotropy(); }

void QuvTexture::SetMode(int mode, int value)
{
    const bool on = value != 0;
    switch (mode)
    {
    case -21: setTextureUnRefImageDataAfterApply(_texture.get(), on); break;
    case -22: setTextureResizeNonPowerOfTwoHint(_texture.get(), on); break;
    case -24: _texture->setShadowComparison(on); break;
    default: OSG_WARN << "** WARNING: Unknown texture mode: " << mode << std::endl; break;
    }
}

int QuvTexture::GetMode(int mode) const
{
    switch (mode)
    {
    case -21: return _texture->getUnRefImageDataAfterApply() ? 1 : 0;
    case -22: return _texture->getResizeNonPowerOfTwoHint() ? 1 : 0;
    case -24: return _texture->getShadowComparison() ? 1 : 0;
    default: return 0;
    }
}

void QuvTexture::Hint(int flags)
{
    if ((flags & 0x4) && _texture->getInternalFormatMode() == osg::Texture::USE_IMAGE_DATA_FORMAT)
    {
        _texture->setInternalFormatMode(osg::Texture::USE_ARB_COMPRESSION);
        if (hasFirstImage())
            _texture->dirtyTextureObject();
    }
    if (flags & 0x8)
        setTextureUnRefImageDataAfterApply(_texture.get(), true);
    if (flags & 0x10)
        setTextureResizeNonPowerOfTwoHint(_texture.get(), false);
    if (flags & 0x20)
        if (osg::State* state = getStateForCurrentThread())
            _texture->apply(*state);
    if (flags & 0x100)
        for (unsigned i = 0; i < _texture->getNumImages(); ++i)
            if (osg::Image* image = _texture->getImage(i))
                image->dirty();
}

// ---- Size and format ----

void QuvTexture::SetSize(int width, int height, int depth)
{
    _inheritSize = width == 0 || height == 0 || depth == 0;
    _requestedSize[0] = width;
    _requestedSize[1] = height;
    _requestedSize[2] = depth;
    osg::Texture* texture = _texture.get();
    switch (_kind)
    {
    case TEXTURE_1D: static_cast<osg::Texture1D*>(texture)->setTextureWidth(width); break;
    case TEXTURE_2D: static_cast<osg::Texture2D*>(texture)->setTextureSize(width, height); break;
    case TEXTURE_3D: static_cast<osg::Texture3D*>(texture)->setTextureSize(width, height, depth); break;
    case TEXTURE_CUBE_MAP: static_cast<osg::TextureCubeMap*>(texture)->setTextureSize(width, height); break;
    case TEXTURE_RECTANGLE: static_cast<osg::TextureRectangle*>(texture)->setTextureSize(width, height); break;
    case TEXTURE_2D_MULTISAMPLE:
        static_cast<osg::Texture2DMultisample*>(texture)->setTextureSize(width, height);
        break;
    case TEXTURE_2D_ARRAY:
        static_cast<osg::Texture2DArray*>(texture)->setTextureSize(width, height, depth);
        break;
    default: break;
    }
    texture->dirtyTextureObject();
}

void QuvTexture::GetSize(int out[3]) const
{
    if (hasFirstImage())
    {
        const osg::Image* image = _texture->getImage(0);
        out[0] = image->s();
        out[1] = image->t();
        out[2] = image->r();
        return;
    }
    out[0] = _texture->getTextureWidth();
    out[1] = _texture->getTextureHeight();
    out[2] = _texture->getTextureDepth();
}

bool QuvTexture::ResetSize()
{
    if (!_inheritSize)
        return false;
    SetSize(_requestedSize[0], _requestedSize[1], _requestedSize[2]);
    return true;
}

void QuvTexture::SetFormat(int code)
{
    if (hasFirstImage())
    {
        osg::notify(osg::FATAL) << "** ERROR: Can't set pixel format on textures with image data" << std::endl;
        return;
    }
    if (code == GetFormat())
        return;
    // Checked before anything changes, so a refused code leaves the texture as it was.
    RenderFormat format{};
    if (!renderFormatFromCode(code, format))
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid pixel format for render texture (" << code << ")" << std::endl;
        return;
    }
    _texture->setInternalFormatMode(osg::Texture::USE_USER_DEFINED_FORMAT);
    _texture->setInternalFormat(format.internalFormat);
    _texture->setSourceFormat(format.sourceFormat);
    _texture->setSourceType(format.sourceType);
    _texture->dirtyTextureObject();
    QuvRenderNode::textureChanged(this);
}

int QuvTexture::GetFormat() const { return formatFromInternalFormat(_texture.get()); }

unsigned QuvTexture::GetPixelSize() const { return componentCount(_texture.get()); }

// ---- Automatic scaling and state sets ----

void QuvTexture::SetAutoScale(bool on, const float* matrix)
{
    _autoScale = on;
    if (on && (_kind == TEXTURE_RECTANGLE || matrix))
    {
        _texMat = new osg::TexMat;
        _texMat->setScaleByTextureRectangleSize(true);
        if (matrix)
            _texMat->setMatrix(osg::Matrixf(matrix));
        return;
    }
    _texMat = nullptr;
}

void QuvTexture::Apply(osg::StateSet* stateSet, int unit, bool on)
{
    if (!_autoScale || !stateSet)
        return;
    if (on && _texMat)
        stateSet->setTextureAttributeAndModes(static_cast<unsigned>(unit), _texMat.get(), osg::StateAttribute::ON);
    else
        stateSet->removeTextureAttribute(static_cast<unsigned>(unit), osg::StateAttribute::TEXMAT);
}

void QuvTexture::Unapply(int unit)
{
    const osg::StateAttribute::ParentList holders = _texture->getParents();
    for (osg::StateSet* stateSet : holders)
    {
        if (unit >= 0)
        {
            stateSet->removeTextureAttribute(static_cast<unsigned>(unit), _texture.get());
            continue;
        }
        for (unsigned u = 0; u < stateSet->getNumTextureAttributeLists(); ++u)
            stateSet->removeTextureAttribute(u, _texture.get());
    }
}

QuvTexture* QuvTexture::Copy()
{
    auto* clone = dynamic_cast<osg::Texture*>(_texture->clone(osg::CopyOp::DEEP_COPY_ALL));
    if (!clone)
        return nullptr;
    osg::ref_ptr<osg::Texture> held = clone;
    clone->setUserData(nullptr);
    auto* copy = new QuvTexture;
    copy->_texture = clone;
    copy->_kind = _kind;
    copy->_translucent = _translucent;
    copy->_autoScale = _autoScale;
    copy->_inheritSize = _inheritSize;
    copy->_fileName = _fileName;
    std::copy(_requestedSize, _requestedSize + 3, copy->_requestedSize);
    if (_texMat)
        copy->_texMat = new osg::TexMat(*_texMat, osg::CopyOp::DEEP_COPY_ALL);
    return copy;
}

// ---- Codes ----

int QuvTexture::toCubeFace(int face)
{
    if (face == 2)
        return 3;
    if (face == 3)
        return 2;
    return face;
}

int QuvTexture::formatFromInternalFormat(const osg::Texture* texture)
{
    if (!texture)
        return -1;
    switch (firstImageFormatOrInternal(*texture))
    {
    case GL_RGB: return 0;
    case GL_RGBA: return 1;
    case GL_RGB16F_ARB: return 2;
    case GL_RGBA16F_ARB: return 3;
    case GL_RGB32F_ARB: return 4;
    case GL_RGBA32F_ARB: return 5;
    case GL_DEPTH_COMPONENT: return 6;
    case GL_DEPTH_COMPONENT16: return 7;
    case GL_DEPTH_COMPONENT24: return 8;
    case GL_DEPTH_COMPONENT32: return 9;
    case GL_LUMINANCE: return 10;
    case GL_ALPHA: return 11;
    case GL_LUMINANCE_ALPHA: return 12;
    case GL_BGR: return 13;
    case GL_BGRA: return 14;
    case GL_DEPTH24_STENCIL8_EXT: return 15;
    default: return -1;
    }
}

bool QuvTexture::imageFormatFromCode(int code, int& internalFormat, int& pixelFormat, int& bytesPerPixel)
{
    struct ImageFormat
    {
        int code;
        GLenum internalFormat;
        GLenum pixelFormat;
        int bytesPerPixel;
    };
    static const ImageFormat formats[] = {
        {0, GL_RGB, GL_RGB, 3},
        {1, GL_RGBA, GL_RGBA, 4},
        {10, GL_LUMINANCE, GL_LUMINANCE, 1},
        {11, GL_ALPHA, GL_ALPHA, 1},
        {12, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, 2},
        {13, GL_RGB, GL_BGR, 3},
        {14, GL_RGBA, GL_BGRA, 4},
    };
    for (const ImageFormat& format : formats)
        if (format.code == code)
        {
            internalFormat = static_cast<int>(format.internalFormat);
            pixelFormat = static_cast<int>(format.pixelFormat);
            bytesPerPixel = format.bytesPerPixel;
            return true;
        }
    return false;
}

unsigned QuvTexture::componentCount(const osg::Texture* texture)
{
    if (!texture)
        return 0;
    return osg::Image::computeNumComponents(firstImageFormatOrInternal(*texture));
}
