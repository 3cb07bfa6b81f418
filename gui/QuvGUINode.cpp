#include "gui/QuvGUINode.h"

osg::Vec4f QuvGUINode::computeAlignedRect(int alignment, float halfWidth, float halfHeight)
{
    // Base-line codes sit on the bottom edge of their side.
    if (alignment >= 9 && alignment <= 14)
        alignment = 2 + 3 * ((alignment - 9) % 3);
    if (alignment < 0 || alignment > 8)
        alignment = 4;
    const int side = alignment / 3;   // 0 left, 1 centre, 2 right
    const int height = alignment % 3; // 0 top, 1 centre, 2 bottom
    const float left = -halfWidth * static_cast<float>(side);
    const float bottom = -halfHeight * static_cast<float>(2 - height);
    return osg::Vec4f(left, bottom, left + 2.0f * halfWidth, bottom + 2.0f * halfHeight);
}
