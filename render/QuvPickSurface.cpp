#include "render/QuvPickSurface.h"

#include "core/QuvNotifyHandler.h"
#include "gui/QuvGUICanvas.h"
#include "render/PickDrawingOrder.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/BaseVisitor.h"

#include <osgUtil/IntersectionVisitor>

#include <algorithm>

namespace {

using Hit = osgUtil::LineSegmentIntersector::Intersection;

// Walks up from a node (every parent, whatever its mask) to the nearest
// factory and keeps the surface it gives.
class FindParentPickSurfaceVisitor : public quvosg::BaseVisitor
{
public:
    FindParentPickSurfaceVisitor() : quvosg::BaseVisitor(TRAVERSE_PARENTS) {}

    using quvosg::BaseVisitor::apply;
    void apply(osg::Node& node) override
    {
        if (surface.valid())
            return;
        if (auto* factory = dynamic_cast<QuvPickSurfaceFactory*>(&node))
            surface = factory->createPickSurface(getNodePath());
        if (!surface.valid())
            traverse(node);
    }

    osg::ref_ptr<QuvPickSurface> surface;
};

} // namespace

bool QuvPickSurface::pick(float x, float y, unsigned mask, unsigned flags, QuvPickHits& hits) const
{
    osg::Group* root = getRoot();
    if ((flags & EVENT_CHILDREN) && !hasEventChildren(root))
        return false;
    const std::size_t before = hits.size();
    const bool nearestOnly = (flags & ONE_HIT) && !(flags & SKIP_BACK_FACES);

    osg::Vec3d start, end;
    getPickSegment(x, y, start, end);
    // A surface answers an empty segment where a position has no single point on it.
    if (start == end)
        return false;
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector = new osgUtil::LineSegmentIntersector(start, end);
    // Back-face skipping and drawing order need every intersection.
    if (nearestOnly && !(flags & DRAWING_ORDER))
        intersector->setIntersectionLimit(osgUtil::Intersector::LIMIT_NEAREST);
    osgUtil::IntersectionVisitor visitor(intersector.get());
    visitor.setTraversalMask(mask);
    if (root)
    {
        // Odd geometry makes the traversal warn; only this thread is quieted.
        QuvNotifyHandler::QuietScope quiet;
        if (pickChildrenOnly())
            root->traverse(visitor);
        else
            root->accept(visitor);
    }

    const osgUtil::LineSegmentIntersector::Intersections& found = intersector->getIntersections();
    osg::Vec3f direction(end - start);
    if (direction.length() > 0.0f)
        direction.normalize();
    std::vector<const Hit*> order;
    if (flags & DRAWING_ORDER)
    {
        order = orderByDrawing(found);
        std::reverse(order.begin(), order.end());
    }
    else
    {
        for (const Hit& hit : found)
            order.push_back(&hit);
    }
    for (const Hit* hit : order)
    {
        if ((flags & SKIP_BACK_FACES) && quvosg::isBackFaceHit(*hit, osg::Vec3d(direction)))
            continue;
        hits.push_back(*hit);
        if (flags & ONE_HIT)
            break;
    }
    return hits.size() > before;
}

osg::ref_ptr<QuvPickSurface> QuvPickSurface::findParentPickSurface(osg::Node* node)
{
    if (!node)
        return nullptr;
    FindParentPickSurfaceVisitor visitor;
    node->ascend(visitor);
    return visitor.surface;
}
