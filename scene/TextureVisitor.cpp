#include "scene/TextureVisitor.h"

namespace quvosg {

TextureVisitor::TextureVisitor(const std::string& name, unsigned options, int textureUnit)
    : StateSetVisitor(name, options), unit(textureUnit)
{
    createStateSets = false;
}

bool TextureVisitor::handleStateSet(osg::StateSet& stateSet)
{
    const unsigned first = unit < 0 ? 0u : static_cast<unsigned>(unit);
    const unsigned end =
        unit < 0 ? static_cast<unsigned>(stateSet.getTextureAttributeList().size()) : first + 1;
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
