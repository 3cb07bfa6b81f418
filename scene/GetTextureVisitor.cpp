#include "scene/GetTextureVisitor.h"

#include "scene/TextureVisitor.h"

#include <osg/Drawable>
#include <osg/Geode>

GetTextureVisitor::GetTextureVisitor(const std::string& name, unsigned options, int textureUnit)
    : NamedNodeVisitor(name, options), unit(textureUnit)
{
}

void GetTextureVisitor::apply(osg::Node& node)
{
    if (!texture)
        NamedNodeVisitor::apply(node);
}

void GetTextureVisitor::apply(osg::Geode& geode)
{
    if (!texture)
        NamedNodeVisitor::apply(geode);
}

bool GetTextureVisitor::handleNode(osg::Node& node)
{
    return take(node.getStateSet());
}

bool GetTextureVisitor::handleDrawable(osg::Drawable& drawable)
{
    return take(drawable.getStateSet());
}

bool GetTextureVisitor::take(osg::StateSet* stateSet)
{
    if (texture || !stateSet)
        return false;
    unsigned first, end;
    quvosg::textureUnitRange(*stateSet, unit, first, end);
    for (unsigned u = first; u < end && !texture; ++u)
        texture = dynamic_cast<osg::Texture*>(stateSet->getTextureAttribute(u, osg::StateAttribute::TEXTURE));
    return texture.valid();
}

osg::Texture* getNodeTexture(osg::Node* root, const std::string& name, int flags, int unit)
{
    if (!root)
        return nullptr;
    GetTextureVisitor visitor(name, static_cast<unsigned>(flags), unit);
    visitor.visit(*root);
    return visitor.texture.get();
}
