#include "scene/PseudoModes.h"

#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/ShadowEnableAttribute.h"
#include "render/quvosg/DisableComputeNearFarCallback.h"
#include "render/quvosg/HardwareSkinningAttribute.h"
#include "scene/ColorVisitors.h"
#include "scene/DepthVisitors.h"
#include "scene/PseudoModeVisitors.h"
#include "scene/SetAttributeVisitor.h"
#include "scene/SetTextureAttributeVisitor.h"
#include "scene/SubNodeVisibility.h"
#include "scene/TextureVisitors.h"

#include <osg/ClampColor>
#include <osg/ColorMask>
#include <osg/FrontFace>
#include <osg/LightModel>
#include <osg/Material>
#include <osg/PointSprite>
#include <osg/ShadeModel>

namespace {

// The node-mask bits of the mask pseudo modes; 0 for other codes.
unsigned maskBitsOf(int mode)
{
    switch (mode)
    {
    case -1:
        return 0x2;
    case -2:
        return 0x1;
    case -5:
        return 0x18;
    case -13:
        return 0x8;
    case -14:
        return 0x10;
    case -27:
        return 0x20;
    default:
        return 0;
    }
}

// The attribute a pseudo mode replaces with; null for codes of other kinds.
osg::StateAttribute* attributeOf(int mode, bool value)
{
    switch (mode)
    {
    case -4:
        return new osg::ColorMask(value, value, value, value);
    case -16:
    {
        auto* lightModel = new osg::LightModel;
        lightModel->setColorControl(value ? osg::LightModel::SEPARATE_SPECULAR_COLOR
                                          : osg::LightModel::SINGLE_COLOR);
        return lightModel;
    }
    case -17:
        return new osg::FrontFace(value ? osg::FrontFace::CLOCKWISE : osg::FrontFace::COUNTER_CLOCKWISE);
    case -19:
    {
        const GLenum clamp = value ? GL_TRUE : GL_FALSE;
        return new osg::ClampColor(clamp, clamp, clamp);
    }
    case -20:
        return new osg::ShadeModel(value ? osg::ShadeModel::FLAT : osg::ShadeModel::SMOOTH);
    case -29:
        return quvfx::ComposerEnableAttribute::instance(value);
    case -30:
        return quvfx::ShadowEnableAttribute::instance(value);
    case -32:
        return quvosg::HardwareSkinningAttribute::instance(value);
    default:
        return nullptr;
    }
}

// Runs the visitor of the codes that switch something per node or texture.
void applyVisitorMode(osg::Node* root, const std::string& name, int flags, int mode, bool value, int unit)
{
    const auto options = static_cast<unsigned>(flags);
    switch (mode)
    {
    case -3:
    {
        SetDepthWriteVisitor visitor(name, options, value);
        return quvosg::visitFrom(root, visitor);
    }
    case -6:
    {
        SetCullingActiveVisitor visitor(name, value);
        return quvosg::visitFrom(root, visitor);
    }
    case -8:
    {
        SetDisplayListVisitor visitor(name, value);
        return quvosg::visitFrom(root, visitor);
    }
    case -9:
    {
        PauseAnimationVisitor visitor(name, !value);
        return quvosg::visitFrom(root, visitor);
    }
    case -10:
    {
        EnableParticleEmitters visitor(name, options, value);
        return quvosg::visitFrom(root, visitor);
    }
    case -15:
        return quvosg::replaceNodeTextureAttribute(root, name, flags, value ? new osg::PointSprite : nullptr,
                                                   osg::StateAttribute::POINTSPRITE, unit, true);
    case -21:
    {
        TextureFreeMemoryVisitor visitor(name, options, value, unit);
        return quvosg::visitFrom(root, visitor);
    }
    case -22:
    {
        TextureResizeNPOTVisitor visitor(name, options, value, unit);
        return quvosg::visitFrom(root, visitor);
    }
    case -23:
    {
        SetVBOVisitor visitor(name, options, value);
        return quvosg::visitFrom(root, visitor);
    }
    case -26:
    {
        SetColorModeVisitor visitor(name, options, value ? osg::Material::DIFFUSE : osg::Material::OFF);
        return quvosg::visitFrom(root, visitor);
    }
    case -31:
    {
        osg::ref_ptr<osg::NodeCallback> callback = value ? nullptr : new quvosg::DisableComputeNearFarCallback;
        AutoClipVisitor visitor(name, options, callback.get());
        return quvosg::visitFrom(root, visitor);
    }
    default:
        return;
    }
}

} // namespace

void setNodeSpecialMode(osg::Node* root, const std::string& name, int flags, int mode, bool value, int unit)
{
    if (!root)
        return;
    if (const unsigned bits = maskBitsOf(mode))
        return setSubNodeMask(root, name, flags, bits, value ? 1 : 2);
    osg::ref_ptr<osg::StateAttribute> attribute = attributeOf(mode, value);
    if (attribute.valid())
        quvosg::replaceNodeAttribute(root, name, flags, attribute.get(), static_cast<int>(attribute->getType()), true);
    else
        applyVisitorMode(root, name, flags, mode, value, unit);
}
