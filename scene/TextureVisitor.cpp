#include "scene/TextureVisitor.h"

namespace quvosg {

void textureUnitRange(const osg::StateSet& stateSet, int unit, unsigned& first, unsigned& end)
{
    first = unit < 0 ? 0u : static_cast<unsigned>(unit);
    end = unit < 0 ? static_cast<unsigned>(stateSet.getTextureAttributeList().size()) : first + 1;
}

TextureVisitor::TextureVisitor(const std::string& name, unsigned options, int textureUnit)
    : StateSetVisitor(name, options), unit(textureUnit)
{
    createStateSets = false;
}

bool TextureVisitor::handleStateSet(osg::StateSet& stateSet)
{
    unsigned first, end;
    textureUnitRange(stateSet, unit, first, end);
    bool handled = false;
    for (unsigned u = first; u < end; ++u)
    {
        osg::Texture* texture =
            dynamic_cast<osg::Texture*>(stateSet.getTextureAttribute(u, osg::StateAttribute::TEXTURE));
        if (texture && handleTexture(*texture))
            handled = true;
    }
    return handled;
}

bool TextureVisitor::handleTexture(osg::Texture& /*texture*/)
{
    return false;
}

} // namespace quvosg
