#include "scene/BaseVisitor.h"

namespace quvosg {

BaseVisitor::BaseVisitor(osg::NodeVisitor::TraversalMode mode) : osg::NodeVisitor(mode)
{
    setNodeMaskOverride(0xFFFFFFFFu);
}

void BaseVisitor::apply(osg::Drawable& /*drawable*/)
{
}

} // namespace quvosg
