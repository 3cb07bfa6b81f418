#include "scene/SetAttributeVisitor.h"

namespace quvosg {

SetAttributeVisitor::SetAttributeVisitor(const std::string& name, unsigned options,
                                         osg::StateAttribute* newAttribute, int attributeType, bool withModes)
    : StateSetVisitor(name, options), attribute(newAttribute), type(attributeType), setModes(withModes)
{
    createStateSets = attribute.valid();
}

bool SetAttributeVisitor::handleStateSet(osg::StateSet& stateSet)
{
    const unsigned removed = attribute.valid() ? attribute->getMember() : member;
    stateSet.removeAttribute(static_cast<osg::StateAttribute::Type>(type), removed);
    return false;
}

void SetAttributeVisitor::fallbackStateSet(osg::StateSet& stateSet)
{
    if (!attribute.valid())
        return;
    const osg::StateAttribute::OverrideValue value = overrideValue | osg::StateAttribute::ON;
    if (setModes)
        stateSet.setAttributeAndModes(attribute.get(), value);
    else
        stateSet.setAttribute(attribute.get(), value);
}

void replaceNodeAttribute(osg::Node* root, const std::string& name, int flags, osg::StateAttribute* attribute,
                          int type, bool setModes)
{
    SetAttributeVisitor visitor(name, static_cast<unsigned>(flags), attribute, type, setModes);
    visitFrom(root, visitor);
}

} // namespace quvosg
