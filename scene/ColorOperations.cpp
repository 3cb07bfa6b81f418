#include "scene/ColorOperations.h"

#include "render/quvosg/WorldEnvironmentTexMat.h"
#include "scene/ColorVisitors.h"
#include "scene/SetTextureAttributeVisitor.h"
#include "scene/TextureOperations.h"
#include "scene/TextureVisitors.h"

#include <osg/Notify>
#include <osg/TexEnv>
#include <osg/TexGen>

namespace {

constexpr unsigned kAlphaOnly = 0x20;

void setTexGenMode(osg::Node* root, const std::string& name, int flags, osg::TexGen::Mode mode, int unit)
{
    osg::ref_ptr<osg::TexGen> texGen = new osg::TexGen;
    texGen->setMode(mode);
    setNodeTexGen(root, name, flags, texGen.get(), unit);
}

void setTexEnvMode(osg::Node* root, const std::string& name, int flags, osg::TexEnv::Mode mode, int unit)
{
    setNodeTexEnv(root, name, flags, new osg::TexEnv(mode), unit);
}

void applyGeneration(osg::Node* root, const std::string& name, int flags, unsigned bits, int unit)
{
    if (bits & 0x4)
        setTexGenMode(root, name, flags, osg::TexGen::SPHERE_MAP, unit);
    else if (bits & 0x1)
    {
        setTexGenMode(root, name, flags, osg::TexGen::REFLECTION_MAP, unit);
        setNodeTexMat(root, name, flags, new quvosg::WorldEnvironmentTexMat(osg::Vec3f(1.0f, -1.0f, -1.0f)), unit);
    }
}

void applyEnvironment(osg::Node* root, const std::string& name, int flags, unsigned bits, int unit)
{
    static const std::pair<unsigned, osg::TexEnv::Mode> choices[] = {
        {0x2, osg::TexEnv::MODULATE}, {0x200, osg::TexEnv::DECAL}, {0x100, osg::TexEnv::BLEND},
        {0x80, osg::TexEnv::REPLACE}, {0x1000, osg::TexEnv::ADD}};
    for (const auto& choice : choices)
        if (bits & choice.first)
        {
            setTexEnvMode(root, name, flags, choice.second, unit);
            return;
        }
}

void applyFilter(osg::Node* root, const std::string& name, unsigned bits, int unit)
{
    if (bits & 0x8)
        setNodeTextureFilter(root, name, osg::Texture::LINEAR_MIPMAP_LINEAR, osg::Texture::LINEAR, unit);
    else if (bits & 0x400)
        setNodeTextureFilter(root, name, osg::Texture::NEAREST, osg::Texture::NEAREST, unit);
    else if (bits & 0x800)
        setNodeTextureFilter(root, name, osg::Texture::LINEAR, osg::Texture::LINEAR, unit);
}

void applyWrap(osg::Node* root, const std::string& name, unsigned bits, int unit)
{
    if (bits & 0x10)
        setNodeTextureWrap(root, name, osg::Texture::REPEAT, unit);
    else if (bits & 0x20)
        setNodeTextureWrap(root, name, osg::Texture::CLAMP_TO_EDGE, unit);
}

} // namespace

void setNodeColor(osg::Node* root, const std::string& name, int flags, const osg::Vec4f& color, int mode,
                  bool diffuseColourMode)
{
    const auto options = static_cast<unsigned>(flags);
    if (mode >= 0 && mode <= 4)
    {
        SetColorVisitor visitor(name, options, color, mode, diffuseColourMode);
        quvosg::visitFrom(root, visitor);
    }
    else if (mode == 5 || mode == 6)
    {
        SetParticleColorVisitor visitor(name, options, color, mode);
        quvosg::visitFrom(root, visitor);
    }
    else if (mode == 7)
    {
        SetVertexColorVisitor visitor(name, options, color);
        quvosg::visitFrom(root, visitor);
    }
    else
        osg::notify(osg::FATAL) << "** ERROR: Invalid color mode (" << mode << ")" << std::endl;
}

void setNodeAlpha(osg::Node* root, const std::string& name, int flags, float alpha)
{
    const bool transparent = alpha < 1.0f && !(static_cast<unsigned>(flags) & kAlphaOnly);
    SetAlphaVisitor visitor(name, static_cast<unsigned>(flags), transparent, alpha);
    quvosg::visitFrom(root, visitor);
}

osg::Vec4f getNodeColor(osg::Node* root, const std::string& name, int flags, int mode)
{
    GetColorVisitor visitor(name, static_cast<unsigned>(flags), mode);
    quvosg::visitFrom(root, visitor);
    return visitor.color;
}

void setNodeTexGen(osg::Node* root, const std::string& name, int flags, osg::TexGen* texGen, int unit)
{
    quvosg::replaceNodeTextureAttribute(root, name, flags, texGen, osg::StateAttribute::TEXGEN, unit, true);
}

void setNodeTexEnv(osg::Node* root, const std::string& name, int flags, osg::TexEnv* texEnv, int unit)
{
    quvosg::replaceNodeTextureAttribute(root, name, flags, texEnv, osg::StateAttribute::TEXENV, unit, true);
}

void setNodeTextureWrap(osg::Node* root, const std::string& name, int wrap, int unit)
{
    TextureWrapVisitor visitor(name, wrap, unit);
    quvosg::visitFrom(root, visitor);
}

void setNodeTextureFilter(osg::Node* root, const std::string& name, int minFilter, int magFilter, int unit)
{
    TextureFilterVisitor visitor(name, minFilter, magFilter, unit);
    quvosg::visitFrom(root, visitor);
}

void checkNodeTextureAlpha(osg::Node* root, const std::string& name, int flags, int unit)
{
    CheckTextureAlphaVisitor visitor(name, static_cast<unsigned>(flags), unit);
    quvosg::visitFrom(root, visitor);
}

void setNodeAppearance(osg::Node* root, const std::string& name, int flags, unsigned bits, int unit)
{
    applyGeneration(root, name, flags, bits, unit);
    applyEnvironment(root, name, flags, bits, unit);
    applyFilter(root, name, bits, unit);
    applyWrap(root, name, bits, unit);
    if (bits & 0x40)
        checkNodeTextureAlpha(root, name, flags, unit);
}
