#include "scene/TextureVisitors.h"

#include "effects/textures/TextureFunctions.h"

namespace {

constexpr unsigned kFixedOptions = quvosg::NamedNodeVisitor::DESCEND;

} // namespace

TextureFilterVisitor::TextureFilterVisitor(const std::string& name, int minimum, int magnification, int unit)
    : TextureVisitor(name, kFixedOptions, unit), minFilter(minimum), magFilter(magnification)
{
}

bool TextureFilterVisitor::handleTexture(osg::Texture& texture)
{
    setTextureFilter(&texture, 0, minFilter);
    setTextureFilter(&texture, 1, magFilter);
    return true;
}

TextureWrapVisitor::TextureWrapVisitor(const std::string& name, int wrapMode, int unit)
    : TextureVisitor(name, kFixedOptions, unit), wrap(wrapMode)
{
}

bool TextureWrapVisitor::handleTexture(osg::Texture& texture)
{
    const auto mode = static_cast<osg::Texture::WrapMode>(wrap);
    texture.setWrap(osg::Texture::WRAP_S, mode);
    texture.setWrap(osg::Texture::WRAP_T, mode);
    texture.setWrap(osg::Texture::WRAP_R, mode);
    return true;
}

TextureAnisotropyVisitor::TextureAnisotropyVisitor(const std::string& name, unsigned options, float value, int unit)
    : TextureVisitor(name, options, unit), anisotropy(value)
{
}

bool TextureAnisotropyVisitor::handleTexture(osg::Texture& texture)
{
    texture.setMaxAnisotropy(anisotropy);
    return true;
}

TextureFreeMemoryVisitor::TextureFreeMemoryVisitor(const std::string& name, unsigned options, bool value, int unit)
    : TextureVisitor(name, options, unit), on(value)
{
}

bool TextureFreeMemoryVisitor::handleTexture(osg::Texture& texture)
{
    setTextureUnRefImageDataAfterApply(&texture, on);
    return true;
}

TextureResizeNPOTVisitor::TextureResizeNPOTVisitor(const std::string& name, unsigned options, bool value, int unit)
    : TextureVisitor(name, options, unit), on(value)
{
}

bool TextureResizeNPOTVisitor::handleTexture(osg::Texture& texture)
{
    setTextureResizeNonPowerOfTwoHint(&texture, on);
    return true;
}
