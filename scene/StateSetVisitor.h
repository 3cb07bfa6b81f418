#pragma once
// quvosg::StateSetVisitor: a named-node visitor whose operations act on the
// state sets of the nodes and drawables in reach. The handle operations act
// on an existing state set (none: not handled); the fallbacks act on the state
// set of the match root or matched drawable, creating it only while
// createStateSets is true.

#include "scene/NamedNodeVisitor.h"

#include <osg/StateSet>

namespace quvosg {

class StateSetVisitor : public NamedNodeVisitor
{
public:
    // createStateSets starts true.
    StateSetVisitor(const std::string& name, unsigned options);

    // handleStateSet of the node's state set; false without one.
    bool handleNode(osg::Node& node) override;
    // handleStateSet of the drawable's state set; false without one.
    bool handleDrawable(osg::Drawable& drawable) override;
    // fallbackStateSet of the drawable's state set.
    void fallbackDrawable(osg::Drawable& drawable) override;
    // fallbackStateSet of the node's state set.
    void fallbackNode(osg::Node& node) override;

    // Acts on a state set in reach; true when it acted. The base: false.
    virtual bool handleStateSet(osg::StateSet& stateSet);
    // Acts on the state set of a match that nothing in reach handled.
    virtual void fallbackStateSet(osg::StateSet& stateSet);

    // Whether a fallback may create a missing state set.
    bool createStateSets = true;
};

} // namespace quvosg
