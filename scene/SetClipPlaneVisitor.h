#pragma once
// Replaces (or with no plane only removes) a user clip plane on a named part
// of a model. Every node and drawable in reach loses its clip planes of that
// number (every number when it is negative) and every node its node-local
// clip-plane callbacks of that number; then the match root gets the plane:
// frame 1 as a QuvaneClipPlaneCallback on its cull callbacks, other frames on
// its state set with modes. A drawable matched by name gets the plane on its
// state set.

#include "scene/NamedNodeVisitor.h"
#include "scene/QuvaneClipPlane.h"

#include <osg/ref_ptr>

class SetClipPlaneVisitor : public quvosg::NamedNodeVisitor
{
public:
    // The plane may be null: a removal of planes of that number.
    SetClipPlaneVisitor(const std::string& name, unsigned options, QuvaneClipPlane* plane, int planeNumber);

    // Clears state set and callbacks; never handled.
    bool handleNode(osg::Node& node) override;
    // Clears the state set; never handled.
    bool handleDrawable(osg::Drawable& drawable) override;
    void fallbackNode(osg::Node& node) override;
    void fallbackDrawable(osg::Drawable& drawable) override;

    osg::ref_ptr<QuvaneClipPlane> plane;
    int planeNumber;

private:
    void clearStateSet(osg::StateSet* stateSet) const;
    void removeCallbacks(osg::Node& node) const;
};
