// QuvNode members that give the node's physics body its collision shapes:
// each builds the shape's record, asks the body for a shape of its kind and
// returns the shape's index. Sizes given as 0 or less are fitted to the box of
// the node in its local frame (scaled, not rotated or moved).

#include "scene/QuvNode.h"

#include "core/Data.h"
#include "events/physics/QuvPhysicsNode.h"
#include "scene/ComputeBBVisitor.h"
#include "scene/QuvMeshExtractor.h"

#include <osg/Notify>

#include <algorithm>
#include <string>

namespace {

enum ShapeKind
{
    kBox = 0,
    kSphere = 1,
    kPlane = 2,
    kCapsule = 3,
    kMesh = 5,
    kCustom = 6
};

// A fitted box and its centre.
struct Fit
{
    osg::BoundingBox box;
    osg::Vec3f centre;
    bool valid() const
    {
        return box.xMin() <= box.xMax() && box.yMin() <= box.yMax() && box.zMin() <= box.zMax();
    }
    osg::Vec3f extents() const { return box._max - box._min; }
};

// The box of the node's transform (or of its named sub-node) in the node's
// local frame scaled by the node's own scale; the inverted box when empty.
Fit fitBox(QuvTransform& transform, const char* name)
{
    const osg::Vec3f scale = transform.getScale(0);
    Fit fit;
    fit.box = computeBoundingBox(&transform, name ? name : "", 0, osg::Matrixd::scale(scale), 1);
    fit.centre = fit.box.center();
    return fit;
}

// Adds a new shape of the kind to the body; with the centre given, moves the
// shape there (facade frame) unless it lies within about 0.03 of the origin.
// The shape's index, or -1 when the body makes none.
int addShape(QuvPhysicsNode& body, int kind, quv::Data& record, const osg::Vec3f* centre = nullptr)
{
    QuvPhysicsShape* shape = body.createShape(kind, record);
    if (!shape)
        return -1;
    const int index = body.addShape(shape);
    if (centre && centre->length2() > 0.001f)
        shape->setPosition(centre->x(), centre->y(), -centre->z());
    // The list keeps its own reference; the one createShape handed over goes.
    shape->unref();
    return index;
}

} // namespace

int QuvNode::CollideBox(float x, float y, float z, const char* name)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    if (!body)
        return -1;
    Fit fit;
    if (x > 0.0f)
    {
        fit.box.set(osg::Vec3f(), osg::Vec3f(x, y, z));
        fit.centre = osg::Vec3f();
    }
    else
    {
        fit = fitBox(*_transform, name);
    }
    if (!fit.valid())
    {
        osg::notify(osg::WARN) << "** WARNING: Cannot collideBox with invalid bounding box" << std::endl;
        return -1;
    }
    const osg::Vec3f extents = fit.extents();
    quv::Data record;
    record.setValue("x", extents.x());
    record.setValue("y", extents.y());
    record.setValue("z", extents.z());
    return addShape(*body, kBox, record, &fit.centre);
}

int QuvNode::CollideSphere(float radius, const char* name)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    if (!body)
        return -1;
    osg::Vec3f centre;
    if (radius <= 0.0f)
    {
        const Fit fit = fitBox(*_transform, name);
        const osg::Vec3f extents = fit.extents();
        radius = 0.5f * std::max({extents.x(), extents.y(), extents.z()});
        if (!(radius > 0.0f))
        {
            osg::notify(osg::WARN) << "** WARNING: Cannot collideSphere with invalid bounding sphere" << std::endl;
            return -1;
        }
        osg::notify(osg::INFO) << "** INFO: Computed radius of " << radius << " for collidSphere()" << std::endl;
        centre = fit.centre;
    }
    quv::Data record;
    record.setValue("radius", radius);
    return addShape(*body, kSphere, record, &centre);
}

int QuvNode::CollideCapsule(float radius, float length, const char* name)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    if (!body)
        return -1;
    osg::Vec3f centre;
    if (!(radius > 0.0f && length > 0.0f))
    {
        const Fit fit = fitBox(*_transform, name);
        if (!fit.valid())
        {
            osg::notify(osg::WARN) << "** WARNING: Cannot collideCapsule with invalid bounding box" << std::endl;
            return -1;
        }
        const osg::Vec3f extents = fit.extents();
        radius = 0.5f * std::max(extents.x(), extents.y());
        length = std::max(extents.z() - 2.0f * radius, 0.0f);
        osg::notify(osg::INFO) << "** INFO: Computed (radius,length) of (" << radius << "," << length
                               << ") for collidCapsule()" << std::endl;
        centre = fit.centre;
    }
    quv::Data record;
    record.setValue("radius", radius);
    record.setValue("length", length);
    return addShape(*body, kCapsule, record, &centre);
}

int QuvNode::CollidePlane(float a, float b, float c, float d)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    if (!body)
        return -1;
    quv::Data record;
    record.setValue("a", a);
    record.setValue("b", b);
    record.setValue("c", c);
    record.setValue("d", d);
    return addShape(*body, kPlane, record);
}

int QuvNode::CollideMesh(QuvNode* other, const char* name)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    if (!body)
        return -1;
    osg::ref_ptr<QuvMeshData> mesh;
    if (other && other->getModel())
    {
        const osg::Matrixd scale = osg::Matrixd::scale(other->getTransform()->getScale(0));
        mesh = extractMesh(other->getModel(), name ? name : "", scale, false);
    }
    if (!mesh)
    {
        osg::notify(osg::WARN) << "** WARNING: Cannot collideMesh with empty node" << std::endl;
        return -1;
    }
    quv::Data record;
    record.setValue("mesh", mesh);
    return addShape(*body, kMesh, record);
}

int QuvNode::CollideCustom(quv::Data& data)
{
    QuvPhysicsNode* body = GetPhysicsNode();
    return body ? addShape(*body, kCustom, data) : -1;
}
