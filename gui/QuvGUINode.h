#pragma once
// QuvGUINode: the node kind every GUI widget derives from.
// Stand-in: the widget node itself is not built yet; only the aligned-rectangle computation texture quads share with it is here.

#include <osg/Vec4f>

class QuvGUINode
{
public:
    // The rectangle (left, bottom, right, top) of the given half extents placed
    // so that the point the text-alignment code names lies at the origin: 0-2
    // left top, centre, bottom; 3-5 centre top, centre, bottom; 6-8 right top,
    // centre, bottom; the base-line codes 9-14 like the bottom code of their
    // side; any other code centres it.
    static osg::Vec4f computeAlignedRect(int alignment, float halfWidth, float halfHeight);
};
