#include "scene/SetTextureAttributeVisitor.h"

#include "scene/TextureVisitor.h"

namespace quvosg {

SetTextureAttributeVisitor::SetTextureAttributeVisitor(const std::string& name, unsigned options,
                                                       osg::StateAttribute* newAttribute, int attributeType,
                                                       int textureUnit, bool withModes)
    : StateSetVisitor(name, options), setModes(withModes), unit(textureUnit), attribute(newAttribute),
      type(attributeType)
{
    createStateSets = attribute.valid();
}

bool SetTextureAttributeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    unsigned first, end;
    textureUnitRange(stateSet, unit, first, end);
    for (unsigned u = first; u < end; ++u)
        stateSet.removeTextureAttribute(u, static_cast<osg::StateAttribute::Type>(type));
    return false;
}

void SetTextureAttributeVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    if (!attribute.valid())
        return;
    const osg::StateAttribute::OverrideValue value = overrideValue | osg::StateAttribute::ON;
    unsigned first, end;
    textureUnitRange(stateSet, unit, first, end);
    for (unsigned u = first; u < end; ++u)
    {
        if (setModes)
            stateSet.setTextureAttributeAndModes(u, attribute.get(), value);
        else
            stateSet.setTextureAttribute(u, attribute.get(), value);
    }
}

void replaceNodeTextureAttribute(osg::Node* root, const std::string& name, int flags,
                                 osg::StateAttribute* attribute, int type, int unit, bool setModes)
{
    SetTextureAttributeVisitor visitor(name, static_cast<unsigned>(flags), attribute, type, unit, setModes);
    visitFrom(root, visitor);
}

} // namespace quvosg
