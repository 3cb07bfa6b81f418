#include "scene/QuvIntersectInfo.h"

#include "scene/NodeQueries.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvObjectData.h"

namespace {

const char kUnitSeparator = '\x1f';

// Whether the id names a node of the current context.
bool live(int id) { return quvFindNode(id) != nullptr; }

// The nodes of the hit's path above its drawable: a drawable hung under a
// plain group is on the path itself and must not be counted as a node.
std::size_t nodeCount(const osgUtil::LineSegmentIntersector::Intersection& hit)
{
    const osg::NodePath& path = hit.nodePath;
    if (!path.empty() && hit.drawable.valid() && path.back() == hit.drawable.get())
        return path.size() - 1;
    return path.size();
}

} // namespace

void QuvIntersectInfo::setPlace(const osgUtil::LineSegmentIntersector::Intersection& hit)
{
    const osg::Vec3d p = hit.getWorldIntersectPoint();
    const osg::Vec3d n = hit.getWorldIntersectNormal();
    point[0] = static_cast<float>(p.x());
    point[1] = static_cast<float>(p.y());
    point[2] = static_cast<float>(-p.z());
    normal[0] = static_cast<float>(n.x());
    normal[1] = static_cast<float>(n.y());
    normal[2] = static_cast<float>(-n.z());
}

bool QuvIntersectInfo::set(const osgUtil::LineSegmentIntersector::Intersection& hit, int flags, int defaultId)
{
    const osg::NodePath& path = hit.nodePath;
    if (path.empty() || !path.back())
        return false;
    int id = findNodeIdInPath(path, QuvNodeData::TARGET);
    if (!live(id))
        id = defaultId;
    if (!live(id))
        return false;

    valid = true;
    nodeId = id;
    setPlace(hit);

    const std::size_t nodes = nodeCount(hit);
    const std::string drawableName = hit.drawable.valid() ? hit.drawable->getName() : std::string();
    name = drawableName;
    for (std::size_t i = nodes; name.empty() && i-- > 0;)
        if (path[i])
            name = path[i]->getName();

    if (flags & WITH_PATH)
    {
        for (std::size_t i = 0; i < nodes; ++i)
        {
            const osg::Node* node = path[i];
            if (!node)
                continue;
            namePath += node->getName();
            namePath += kUnitSeparator;
            const auto* data = dynamic_cast<const QuvNodeData*>(node->getUserData());
            if (data && live(data->id))
                nodeIds.push_back(data->id);
        }
        namePath += drawableName;
    }
    return true;
}
