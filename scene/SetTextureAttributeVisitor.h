#pragma once
// quvosg::SetTextureAttributeVisitor: replaces one texture attribute on a
// named part of a model, on one texture unit or on every unit a state set has.
// Every state set in reach loses its texture attribute of the type on the
// units; the new attribute is then set once, at the match root (or the root
// for an empty name, or the matched drawable). With a null attribute the
// visitor only removes.

#include "scene/StateSetVisitor.h"

#include <osg/StateAttribute>
#include <osg/ref_ptr>

namespace quvosg {

class SetTextureAttributeVisitor : public StateSetVisitor
{
public:
    // The attribute (may be null) of the type on the unit (negative: every
    // unit a state set has), set with its modes when setModes is true. State
    // sets are created only when an attribute is given.
    SetTextureAttributeVisitor(const std::string& name, unsigned options, osg::StateAttribute* attribute,
                               int type, int unit, bool setModes);

    // Removes the texture attribute of the type on each unit; never handled.
    bool handleStateSet(osg::StateSet& stateSet) override;
    // Sets the attribute on each unit with ON and the override bit; nothing
    // without one.
    void fallbackStateSet(osg::StateSet& stateSet) override;

    bool setModes;
    // The texture unit; negative for every unit.
    int unit;
    osg::ref_ptr<osg::StateAttribute> attribute;
    int type;
};

// Runs one SetTextureAttributeVisitor over the root: the texture attribute
// (null: removal only) of the type replaces those in reach on the unit
// (negative: every unit). Nothing for a null root.
void replaceNodeTextureAttribute(osg::Node* root, const std::string& name, int flags,
                                 osg::StateAttribute* attribute, int type, int unit, bool setModes);

} // namespace quvosg
