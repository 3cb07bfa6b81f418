#pragma once
// quvosg::SetAttributeVisitor: replaces one state attribute on a named part of
// a model. Every state set in reach loses its attribute of the type (and
// member); the new attribute is then set once, at the match root (or the root
// for an empty name, or the matched drawable), where the subtree inherits it.
// With a null attribute the visitor only removes.

#include "scene/StateSetVisitor.h"

#include <osg/StateAttribute>
#include <osg/ref_ptr>

namespace quvosg {

class SetAttributeVisitor : public StateSetVisitor
{
public:
    // The attribute (may be null) of the type, set with its modes when
    // setModes is true. State sets are created only when an attribute is given.
    SetAttributeVisitor(const std::string& name, unsigned options, osg::StateAttribute* attribute, int type,
                        bool setModes);

    // Removes the attribute of the type and member; never handled.
    bool handleStateSet(osg::StateSet& stateSet) override;
    // Sets the attribute with ON and the override bit; nothing without one.
    void fallbackStateSet(osg::StateSet& stateSet) override;

    osg::ref_ptr<osg::StateAttribute> attribute;
    // An osg::StateAttribute::Type value or one of the engine's own type numbers.
    int type;
    bool setModes;
    // The member removed when no attribute is given (a clip plane number, ...).
    unsigned member = 0;
};

// Runs one SetAttributeVisitor over the root: the attribute (null: removal
// only) of the type replaces those in reach. Nothing for a null root.
void replaceNodeAttribute(osg::Node* root, const std::string& name, int flags, osg::StateAttribute* attribute,
                          int type, bool setModes);

} // namespace quvosg
