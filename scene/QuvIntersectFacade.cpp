#include "core/Quv.h"

#include "core/MatrixUtils.h"
#include "render/QuvScene.h"
#include "scene/IntersectLine.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvIntersectInfo.h"

#include <osg/MatrixTransform>

// Neither member opens the yield bracket: a script thread running meanwhile
// could change or free the graph under the traversal.

bool Quv::Scene_Intersect(int id, std::list<QuvIntersectInfo>& hits, float x1, float y1, float z1, float x2,
                          float y2, float z2, int flags)
{
    QuvScene* scene = quvFindScene(id);
    if (!scene)
        return false;
    return intersectLine(scene->GetWorldRoot(), hits, osg::Vec3f(x1, y1, z1), osg::Vec3f(x2, y2, z2), flags, -1);
}

bool Quv::Node_Intersect(int id, int mode, std::list<QuvIntersectInfo>& hits, float x1, float y1, float z1,
                         float x2, float y2, float z2, int flags)
{
    QuvNode* node = quvFindNode(id);
    if (!node || mode < 0 || mode > 5)
        return false;
    const osg::Vec3f start(x1, y1, z1), end(x2, y2, z2);
    QuvTransform* transform = node->getTransform();
    if (mode <= 1)
        return intersectLine(transform, hits, start, end, flags, id);
    if (mode <= 3)
        return intersectLine(node->getModel(), hits, start, end, flags, id);
    // The world frame: the transform under a stand-in for everything above it.
    osg::ref_ptr<osg::MatrixTransform> world = new osg::MatrixTransform(MatrixUtils::getParentWorldMatrix(transform));
    world->addChild(transform);
    const bool hit = intersectLine(world.get(), hits, start, end, flags, id);
    world->removeChildren(0, world->getNumChildren());
    return hit;
}
