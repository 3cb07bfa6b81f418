#pragma once
// Replaces whole state sets: every node and drawable in reach loses its state
// set, then the match root (or the root for an empty name, or the matched
// drawable) gets the given one, or none when it is null.

#include "scene/NamedNodeVisitor.h"

#include <osg/StateSet>
#include <osg/ref_ptr>

class SetStateSetVisitor : public quvosg::NamedNodeVisitor
{
public:
    SetStateSetVisitor(const std::string& name, unsigned options, osg::StateSet* stateSet);

    // Drops the state set; never handled.
    bool handleNode(osg::Node& node) override;
    bool handleDrawable(osg::Drawable& drawable) override;
    // Installs the given state set (may be null).
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    osg::ref_ptr<osg::StateSet> stateSet;
};
