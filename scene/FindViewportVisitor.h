#pragma once
// Finding the viewport of the nearest camera above a node.

#include "scene/BaseVisitor.h"

#include <osg/Viewport>

// Walks up from the start node (included) to the first camera that has a
// viewport; cameras without one are passed through.
class FindViewportVisitor : public quvosg::BaseVisitor
{
public:
    // Fills the target once a camera with a viewport is found.
    explicit FindViewportVisitor(osg::Viewport& target);

    void apply(osg::Node& node) override;
    void apply(osg::Camera& camera) override;

    // Whether a camera with a viewport was found.
    bool found = false;

private:
    osg::Viewport& _target;
};

// Whether a camera with a viewport lies at or above the node; the target then
// holds its x, y, width and height, the width and height replaced by the mono
// viewport size the camera carries. False (target unchanged) for a null node.
bool containsViewport(osg::Node* node, osg::Viewport& target);
