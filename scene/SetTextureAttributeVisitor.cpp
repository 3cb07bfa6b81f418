#include "scene/SetTextureAttributeVisitor.h"

namespace quvosg {

SetTextureAttributeVisitor::SetTextureAttributeVisitor(const std::string& name, unsigned options,
                                                       osg::StateAttribute* newAttribute, int attributeType,
                                                       int textureUnit, bool withModes)
    : StateSetVisitor(name, options), setModes(withModes), unit(textureUnit), attribute(newAttribute),
      type(attributeType)
{
    createStateSets = attribute.valid();
}

void SetTextureAttributeVisitor::unitRange(const osg::StateSet& stateSet, unsigned& first, unsigned& end) const
{
    first = unit < 0 ? 0u : static_cast<unsigned>(unit);
    end = unit < 0 ? static_cast<unsigned>(stateSet.getTextureAttributeList().size()) : first + 1;
}

bool SetTextureAttributeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    unsigned first, end;
    unitRange(stateSet, first, end);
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
    unitRange(stateSet, first, end);
    for (unsigned u = first; u < end; ++u)
    {
        if (setModes)
            stateSet.setTextureAttributeAndModes(u, attribute.get(), value);
        else
            stateSet.setTextureAttribute(u, attribute.get(), value);
    }
}

} // namespace quvosg
