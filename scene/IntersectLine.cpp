#include "scene/IntersectLine.h"

#include "core/QuvNotifyHandler.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/QuvIntersectInfo.h"

#include <osg/Node>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>

namespace {

// Only nodes with this node-mask bit take part in line tests.
const osg::Node::NodeMask kIntersectMask = 0x2;

// Facade frame to scene-graph frame.
osg::Vec3d sceneFrame(const osg::Vec3f& p) { return osg::Vec3d(p.x(), p.y(), -p.z()); }

} // namespace

bool intersectLine(osg::Node* root, std::list<QuvIntersectInfo>& hits, const osg::Vec3f& start,
                   const osg::Vec3f& end, int flags, int defaultId)
{
    if (!root || start == end)
        return false;
    const osg::Vec3d from = sceneFrame(start);
    const osg::Vec3d to = sceneFrame(end);
    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector = new osgUtil::LineSegmentIntersector(from, to);
    const bool firstOnly = (flags & IntersectFlags::FIRST_HIT) != 0;
    const bool skipBackFaces = (flags & IntersectFlags::SKIP_BACK_FACES) != 0;
    // The nearest hit may be a back face to skip, so then every hit is needed.
    if (firstOnly && !skipBackFaces)
        intersector->setIntersectionLimit(osgUtil::Intersector::LIMIT_NEAREST);

    osgUtil::IntersectionVisitor visitor(intersector.get());
    visitor.setTraversalMask(kIntersectMask);
    {
        // Odd geometry makes the traversal warn; other threads keep their messages.
        QuvNotifyHandler::QuietScope quiet;
        root->accept(visitor);
    }

    osg::Vec3d direction = to - from;
    direction.normalize();
    for (const auto& hit : intersector->getIntersections())
    {
        if (skipBackFaces && quvosg::isBackFaceHit(hit, direction))
            continue;
        QuvIntersectInfo info;
        if (!info.set(hit, flags, defaultId))
            continue;
        hits.push_back(std::move(info));
        if (firstOnly)
            break;
    }
    return !hits.empty();
}
