#include "scene/ColorVisitors.h"

#include "effects/textures/TextureFunctions.h"
#include "scene/ClearVertexArrayVisitors.h"
#include "scene/TextureVisitor.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/ShapeDrawable>
#include <osgParticle/Emitter>
#include <osgParticle/ParticleSystem>

#include <algorithm>

namespace {

constexpr osg::Material::Face kBoth = osg::Material::FRONT_AND_BACK;
constexpr osg::Material::Face kFront = osg::Material::FRONT;

osg::Material& materialOrDefault(osg::StateSet& stateSet, int overrideValue)
{
    osg::Material* material = materialOf(&stateSet);
    if (!material)
    {
        material = createDefaultMaterial();
        stateSet.setAttribute(material, overrideValue | osg::StateAttribute::ON);
    }
    return *material;
}

// The vertex colours of on-the-fly geometry; null for any other drawable.
osg::Vec4Array* onTheFlyColors(osg::Drawable& drawable)
{
    osg::Geometry* geometry = isOnTheFlyGeometry(drawable) ? drawable.asGeometry() : nullptr;
    return geometry ? dynamic_cast<osg::Vec4Array*>(geometry->getColorArray()) : nullptr;
}

void colorsChanged(osg::Drawable& drawable, osg::Array& colors)
{
    colors.dirty();
    drawable.dirtyGLObjects();
}

osg::Vec4f withAlpha(const osg::Vec4f& color, float alpha)
{
    return osg::Vec4f(color.r(), color.g(), color.b(), alpha);
}

unsigned char toByte(float value)
{
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Writes red, green and blue into every colour of the array; false for an
// array of another kind.
bool writeColors(osg::Array& array, const osg::Vec4f& color)
{
    if (auto* vec4 = dynamic_cast<osg::Vec4Array*>(&array))
        for (osg::Vec4& each : *vec4)
            each = withAlpha(color, each.a());
    else if (auto* vec3 = dynamic_cast<osg::Vec3Array*>(&array))
        std::fill(vec3->begin(), vec3->end(), osg::Vec3(color.r(), color.g(), color.b()));
    else if (auto* bytes = dynamic_cast<osg::Vec4ubArray*>(&array))
        for (osg::Vec4ub& each : *bytes)
            each.set(toByte(color.r()), toByte(color.g()), toByte(color.b()), each.a());
    else
        return false;
    return true;
}

} // namespace

osg::Material* createDefaultMaterial()
{
    auto* material = new osg::Material;
    material->setShininess(kBoth, 10.0f);
    return material;
}

osg::Material* materialOf(const osg::StateSet* stateSet)
{
    return stateSet ? dynamic_cast<osg::Material*>(const_cast<osg::StateAttribute*>(
                          stateSet->getAttribute(osg::StateAttribute::MATERIAL)))
                    : nullptr;
}

void makeTransparent(osg::StateSet& stateSet)
{
    stateSet.setMode(GL_BLEND, osg::StateAttribute::ON);
    if (stateSet.getRenderingHint() == osg::StateSet::DEFAULT_BIN)
        stateSet.setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
}

// --- SetColorVisitor ---

SetColorVisitor::SetColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& c, int m, bool d)
    : NamedNodeVisitor(name, options), color(c), mode(m), diffuseColourMode(d)
{
}

void SetColorVisitor::write(osg::Material& material) const
{
    if (diffuseColourMode)
        material.setColorMode(osg::Material::DIFFUSE);
    switch (mode)
    {
    case 0:
        material.setDiffuse(kBoth, withAlpha(color, material.getDiffuse(kFront).a()));
        break;
    case 1:
        material.setSpecular(kBoth, withAlpha(color, material.getSpecular(kFront).a()));
        break;
    case 2:
        material.setAmbient(kBoth, withAlpha(color, material.getAmbient(kFront).a()));
        break;
    case 3:
        material.setEmission(kBoth, withAlpha(color, material.getEmission(kFront).a()));
        break;
    case 4:
        material.setShininess(kBoth, color.r());
        break;
    default:
        break;
    }
}

bool SetColorVisitor::colorExisting(osg::StateSet* stateSet) const
{
    osg::Material* material = materialOf(stateSet);
    if (material)
        write(*material);
    return material != nullptr;
}

void SetColorVisitor::colorOrCreate(osg::StateSet& stateSet) const
{
    write(materialOrDefault(stateSet, overrideValue));
}

bool SetColorVisitor::handleNode(osg::Node& node)
{
    return colorExisting(node.getStateSet());
}

bool SetColorVisitor::handleDrawable(osg::Drawable& drawable)
{
    osg::Vec4Array* colors = mode == 0 ? onTheFlyColors(drawable) : nullptr;
    if (colors)
    {
        writeColors(*colors, color);
        colorsChanged(drawable, *colors);
    }
    return colorExisting(drawable.getStateSet());
}

void SetColorVisitor::fallbackNode(osg::Node& node)
{
    colorOrCreate(*node.getOrCreateStateSet());
}

void SetColorVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    colorOrCreate(*drawable.getOrCreateStateSet());
}

// --- SetParticleColorVisitor ---

SetParticleColorVisitor::SetParticleColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& c,
                                                 int m)
    : NamedNodeVisitor(name, options), color(c), mode(m)
{
}

bool SetParticleColorVisitor::handleNode(osg::Node& node)
{
    auto* emitter = dynamic_cast<osgParticle::Emitter*>(&node);
    if (!emitter)
        return true;
    osgParticle::Particle particle = emitter->getParticleTemplate();
    osgParticle::rangev4 range = particle.getColorRange();
    (mode == 5 ? range.minimum : range.maximum) = color;
    particle.setColorRange(range);
    // Setting the template would switch the emitter off its system's default template.
    const bool usesDefault = emitter->getUseDefaultTemplate();
    emitter->setParticleTemplate(particle);
    emitter->setUseDefaultTemplate(usesDefault);
    if (osgParticle::ParticleSystem* system = emitter->getParticleSystem())
        system->getDefaultParticleTemplate().setColorRange(range);
    return true;
}

// --- SetVertexColorVisitor ---

SetVertexColorVisitor::SetVertexColorVisitor(const std::string& name, unsigned options, const osg::Vec4f& c)
    : NamedNodeVisitor(name, options), color(c)
{
}

bool SetVertexColorVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (auto* shape = dynamic_cast<osg::ShapeDrawable*>(&drawable))
    {
        shape->setColor(withAlpha(color, shape->getColor().a()));
        return true;
    }
    osg::Geometry* geometry = drawable.asGeometry();
    osg::Array* colors = geometry ? geometry->getColorArray() : nullptr;
    if (!colors)
        return false;
    if (writeColors(*colors, color))
        colorsChanged(drawable, *colors);
    return true;
}

// --- SetAlphaVisitor ---

SetAlphaVisitor::SetAlphaVisitor(const std::string& name, unsigned options, bool t, float a)
    : NamedNodeVisitor(name, options), transparent(t), alpha(a)
{
}

void SetAlphaVisitor::apply(osg::StateSet& stateSet, osg::Material& material) const
{
    material.setAlpha(kBoth, alpha);
    if (transparent)
        makeTransparent(stateSet);
}

bool SetAlphaVisitor::setExisting(osg::StateSet* stateSet) const
{
    osg::Material* material = materialOf(stateSet);
    if (material)
        apply(*stateSet, *material);
    return material != nullptr;
}

void SetAlphaVisitor::setOrCreate(osg::StateSet& stateSet) const
{
    apply(stateSet, materialOrDefault(stateSet, overrideValue));
}

bool SetAlphaVisitor::handleNode(osg::Node& node)
{
    return setExisting(node.getStateSet());
}

bool SetAlphaVisitor::handleDrawable(osg::Drawable& drawable)
{
    if (osg::Vec4Array* colors = onTheFlyColors(drawable))
    {
        for (osg::Vec4& each : *colors)
            each.a() = alpha;
        colorsChanged(drawable, *colors);
    }
    return setExisting(drawable.getStateSet());
}

void SetAlphaVisitor::fallbackNode(osg::Node& node)
{
    setOrCreate(*node.getOrCreateStateSet());
}

void SetAlphaVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    setOrCreate(*drawable.getOrCreateStateSet());
}

// --- GetColorVisitor ---

GetColorVisitor::GetColorVisitor(const std::string& name, unsigned options, int m)
    : NamedNodeVisitor(name, options), mode(m), color(0.0f, 0.0f, 0.0f, 0.0f)
{
}

void GetColorVisitor::apply(osg::Node& node)
{
    if (!got)
        NamedNodeVisitor::apply(node);
}

void GetColorVisitor::apply(osg::Geode& geode)
{
    if (!got)
        NamedNodeVisitor::apply(geode);
}

void GetColorVisitor::read(const osg::StateSet* stateSet)
{
    const osg::Material* material = got ? nullptr : materialOf(stateSet);
    if (!material)
        return;
    switch (mode)
    {
    case 0:
        color = material->getDiffuse(kFront);
        break;
    case 1:
        color = material->getSpecular(kFront);
        break;
    case 2:
        color = material->getAmbient(kFront);
        break;
    case 3:
        color = material->getEmission(kFront);
        break;
    case 4:
        color[0] = material->getShininess(kFront);
        break;
    default:
        break;
    }
    got = true;
}

bool GetColorVisitor::handleNode(osg::Node& node)
{
    read(node.getStateSet());
    return true;
}

bool GetColorVisitor::handleDrawable(osg::Drawable& drawable)
{
    read(drawable.getStateSet());
    return true;
}

// --- SetColorModeVisitor ---

SetColorModeVisitor::SetColorModeVisitor(const std::string& name, unsigned options, int mode)
    : StateSetVisitor(name, options), colorMode(mode)
{
}

bool SetColorModeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    osg::Material* material = materialOf(&stateSet);
    if (material)
        material->setColorMode(static_cast<osg::Material::ColorMode>(colorMode));
    return material != nullptr;
}

void SetColorModeVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    materialOrDefault(stateSet, overrideValue).setColorMode(static_cast<osg::Material::ColorMode>(colorMode));
}

// --- CheckTextureAlphaVisitor ---

CheckTextureAlphaVisitor::CheckTextureAlphaVisitor(const std::string& name, unsigned options, int textureUnit)
    : StateSetVisitor(name, options), unit(textureUnit)
{
    createStateSets = false;
}

bool CheckTextureAlphaVisitor::handleStateSet(osg::StateSet& stateSet)
{
    unsigned first, end;
    quvosg::textureUnitRange(stateSet, unit, first, end);
    for (unsigned u = first; u < end; ++u)
        if (textureHasAlpha(
                dynamic_cast<const osg::Texture*>(stateSet.getTextureAttribute(u, osg::StateAttribute::TEXTURE))))
            makeTransparent(stateSet);
    return false;
}
