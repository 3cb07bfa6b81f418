#include "render/HudBoxTransform.h"

namespace quv {

void HudBoxTransform::accept(osg::NodeVisitor& visitor)
{
    if (!visitor.validNodeMask(*this))
        return;
    visitor.pushOntoNodePath(this);
    visitor.apply(static_cast<osg::Camera&>(*this));
    visitor.popFromNodePath();
}

void HudBoxTransform::setBoxRect(const BoxState& state) { boxStateChanged(this, state); }

} // namespace quv
