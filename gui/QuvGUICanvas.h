#pragma once
// QuvGUICanvas: a GUI canvas with its widgets and its own cursor.
// Stand-in: no canvases exist yet, so there is no cursor to move.

#include "render/QuvPickSurface.h"

#include <osg/Group>

class MouseMoveEvent;
class QuvWindowPickSurface;

class QuvGUICanvas
{
public:
    // Moves the cursor of every canvas that follows raw motion by the event's
    // accelerated motion; called by the input step before the move is sent.
    static void updateCursors(const MouseMoveEvent&) {}
    // Refreshes the size of every canvas shown in a screen mode after a window resize.
    // Stand-in: no canvases exist yet, so there is nothing to resize.
    static void updateScreenCanvases() {}
    // Whether at least one GUI canvas exists.
    // Stand-in: no canvases exist yet.
    static bool hasCanvases() { return false; }
    // Appends a pick surface (the mode's bits, the parent surface) for every
    // canvas among the root's active children that the mask reaches.
    // Stand-in: no canvases exist yet, so nothing is appended.
    static void collectPickSurfaces(osg::Group*, unsigned, int, QuvWindowPickSurface*, QuvPickSurfaceList&) {}
};

// Whether the group exists and has children that take part in event traversal.
inline bool hasEventChildren(const osg::Group* group)
{
    return group && group->getNumChildrenRequiringEventTraversal() != 0;
}
