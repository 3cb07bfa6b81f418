#include "scene/SubNodeTexture.h"

#include "effects/textures/QuvTexture.h"
#include "gui/Quad.h"
#include "scene/ColorVisitors.h"

#include <osg/Geometry>
#include <osg/TexEnv>

namespace {

constexpr unsigned kAlphaOnly = 0x20;

// The unit an int uniform of the state set names; -1 when there is none.
int unitFromUniform(const osg::StateSet& stateSet, const std::string& uniformName)
{
    const osg::Uniform* uniform = uniformName.empty() ? nullptr : stateSet.getUniform(uniformName);
    int value = -1;
    if (!uniform || uniform->getType() != osg::Uniform::INT || !uniform->get(value))
        return -1;
    return value;
}

} // namespace

SetTextureVisitor::SetTextureVisitor(const std::string& name, unsigned options, QuvTexture* newTexture,
                                     int textureUnit, int source, const std::string& uniform)
    : NamedNodeVisitor(name, options), blend(newTexture && newTexture->hasAlpha() && !(options & kAlphaOnly)),
      unit(textureUnit), sourceUnit(source), texture(newTexture), uniformName(uniform)
{
}

int SetTextureVisitor::chooseUnit(const osg::StateSet& stateSet) const
{
    if (unit >= 0)
        return unit;
    const int named = unitFromUniform(stateSet, uniformName);
    if (named >= 0)
        return named;
    const auto& units = stateSet.getTextureAttributeList();
    for (unsigned u = 0; u < units.size(); ++u)
        if (!dynamic_cast<const osg::Texture*>(stateSet.getTextureAttribute(u, osg::StateAttribute::TEXTURE)))
            return static_cast<int>(u);
    return static_cast<int>(units.size());
}

void SetTextureVisitor::put(osg::StateSet& stateSet, int atUnit) const
{
    const auto u = static_cast<unsigned>(atUnit);
    const int value = overrideValue | osg::StateAttribute::ON;
    stateSet.setTextureAttributeAndModes(u, texture->GetTexture(), value);
    texture->Apply(&stateSet, atUnit, true);
    if (!uniformName.empty())
        stateSet.getOrCreateUniform(uniformName, osg::Uniform::INT)->set(atUnit);
    if (blend)
    {
        stateSet.setTextureAttribute(u, new osg::TexEnv(osg::TexEnv::MODULATE), value);
        makeTransparent(stateSet);
    }
}

void SetTextureVisitor::clear(osg::StateSet* stateSet) const
{
    if (!stateSet)
        return;
    if (unit < 0)
    {
        if (texture)
            put(*stateSet, chooseUnit(*stateSet));
        else
            stateSet->removeTextureAttribute(static_cast<unsigned>(chooseUnit(*stateSet)),
                                             osg::StateAttribute::TEXTURE);
        return;
    }
    const auto u = static_cast<unsigned>(unit);
    stateSet->removeTextureAttribute(u, osg::StateAttribute::TEXTURE);
    if (blend)
    {
        stateSet->removeTextureAttribute(u, osg::StateAttribute::TEXENV);
        stateSet->removeMode(GL_BLEND);
    }
    if (texture)
        texture->Apply(stateSet, unit, false);
}

void SetTextureVisitor::placeAtMatch(osg::StateSet& stateSet) const
{
    const int atUnit = chooseUnit(stateSet);
    if (texture)
        put(stateSet, atUnit);
    else
        stateSet.removeTextureAttribute(static_cast<unsigned>(atUnit), osg::StateAttribute::TEXTURE);
}

void SetTextureVisitor::shareCoordinates(osg::Drawable& drawable) const
{
    if (unit < 0 || sourceUnit < 0 || unit == sourceUnit)
        return;
    osg::Geometry* geometry = drawable.asGeometry();
    if (!geometry)
        return;
    osg::Array* source = geometry->getTexCoordArray(static_cast<unsigned>(sourceUnit));
    if (source && !geometry->getTexCoordArray(static_cast<unsigned>(unit)))
        geometry->setTexCoordArray(static_cast<unsigned>(unit), source);
}

bool SetTextureVisitor::handleNode(osg::Node& node)
{
    clear(node.getStateSet());
    return false;
}

bool SetTextureVisitor::handleDrawable(osg::Drawable& drawable)
{
    clear(drawable.getStateSet());
    shareCoordinates(drawable);
    auto* quad = dynamic_cast<quvshape::Quad*>(&drawable);
    if (quad && quad->needsTextureInfo())
        quads.insert(quad);
    return false;
}

void SetTextureVisitor::fallbackNode(osg::Node& node)
{
    placeAtMatch(*node.getOrCreateStateSet());
}

void SetTextureVisitor::fallbackDrawable(osg::Drawable& drawable)
{
    placeAtMatch(*drawable.getOrCreateStateSet());
}

void setSubNodeTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture, int unit,
                       int sourceUnit, const std::string& uniformName)
{
    SetTextureVisitor visitor(name, static_cast<unsigned>(flags), texture, unit, sourceUnit, uniformName);
    quvosg::visitFrom(root, visitor);
    for (const auto& quad : visitor.quads)
        quad->updateTextureInfo();
}
