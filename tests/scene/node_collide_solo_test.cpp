// Collision shapes from nodes: the records the body is asked to make a shape
// from, sizes fitted to the node's box in its local frame, the offset to the
// box's centre, the warnings, and meshes gathered from a model.

#include "scene/QuvMeshData.h"
#include "scene/QuvNode.h"
#include "tests/scene/PhysicsFakes.h"
#include "tests/scene/SceneEngine.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::call;
using quvtest::CallLog;
using quvtest::context;
using quvtest::engine;
using quvtest::FakeBody;
using quvtest::FakeShape;

QuvNode& node(int id) { return *context().nodes.get(id); }

// A geode named so of the box from lo to hi (its eight corners).
osg::Geode* boxModel(const osg::Vec3& lo, const osg::Vec3& hi, const std::string& name = "box")
{
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(quvtest::boxGeometry(lo, hi));
    return geode;
}

// A node of the model holding a recording body.
struct ShapeNode : quvtest::NodeWithBody
{
    explicit ShapeNode(osg::Node* model) : NodeWithBody(model) { attach(); }
};

float value(const FakeShape& shape, const char* key) { return shape.record.getValueOr(key, -99.0f); }

TEST(NodeCollide, GivenSizesAreUsedAsTheyStandWithoutAnOffset)
{
    ShapeNode s(boxModel(osg::Vec3(2, 2, 2), osg::Vec3(4, 4, 4)));
    EXPECT_EQ(0, s.n().CollideBox(1.0f, 2.0f, 3.0f, ""));
    EXPECT_EQ(0, s.last().kind);
    EXPECT_EQ(1.0f, value(s.last(), "x"));
    EXPECT_EQ(2.0f, value(s.last(), "y"));
    EXPECT_EQ(3.0f, value(s.last(), "z"));
    EXPECT_EQ(1, s.n().CollideSphere(0.75f, ""));
    EXPECT_EQ(1, s.last().kind);
    EXPECT_EQ(0.75f, value(s.last(), "radius"));
    EXPECT_EQ(2, s.n().CollideCapsule(0.5f, 2.0f, ""));
    EXPECT_EQ(3, s.last().kind);
    EXPECT_EQ(2.0f, value(s.last(), "length"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(s.body->shape(i).log.empty()) << i;
    EXPECT_EQ(3, s.body->shape(0).referenceCount() + s.body->shape(1).referenceCount() +
                     s.body->shape(2).referenceCount());
}

TEST(NodeCollide, InvalidBoxesWarnAndMakeNoShape)
{
    ShapeNode s(boxModel(osg::Vec3(-1, -1, -1), osg::Vec3(1, 1, 1)));
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ(-1, s.n().CollideBox(0.0f, 5.0f, 5.0f, "nothing"));
    EXPECT_EQ(-1, s.n().CollideBox(1.0f, -2.0f, 3.0f, ""));
    EXPECT_EQ(2, log.countLine("** WARNING: Cannot collideBox with invalid bounding box"));
    EXPECT_EQ(-1, s.n().CollideSphere(0.0f, "nothing"));
    EXPECT_TRUE(log.hasLine("** WARNING: Cannot collideSphere with invalid bounding sphere"));
    EXPECT_EQ(-1, s.n().CollideCapsule(0.0f, 1.0f, "nothing"));
    EXPECT_TRUE(log.hasLine("** WARNING: Cannot collideCapsule with invalid bounding box"));
    EXPECT_EQ(3, log.countLine("** WARNING: Could not find subchild with name: 'nothing'"));
    EXPECT_TRUE(s.body->log.empty());

    // A body that makes no shape.
    s.body->refuseShapes = true;
    EXPECT_EQ(-1, s.n().CollideBox(0.0f, 0.0f, 0.0f, ""));
    EXPECT_TRUE(s.body->shapes.empty());
}

TEST(NodeCollide, FittedShapesMoveToTheBoxCentreUnlessItIsNearTheOrigin)
{
    struct Case
    {
        osg::Vec3 centre;
        CallLog moved;
    };
    // Squared length 0.0009 and 0.0016 around the 0.001 threshold; the
    // offset is in the facade's frame (z negated).
    const std::vector<Case> cases = {{{0.03f, 0.0f, 0.0f}, {}},
                                     {{0.04f, 0.0f, 0.0f}, {call("setPosition", 0.04f, 0, 0)}},
                                     {{0.0f, 0.0f, 0.5f}, {call("setPosition", 0, 0, -0.5f)}}};
    for (const Case& c : cases)
    {
        ShapeNode s(boxModel(c.centre - osg::Vec3(1, 1, 1), c.centre + osg::Vec3(1, 1, 1)));
        ASSERT_EQ(0, s.n().CollideBox(0.0f, 0.0f, 0.0f, ""));
        EXPECT_NEAR(2.0f, value(s.last(), "x"), 1e-6);
        EXPECT_EQ(c.moved, s.last().log) << c.centre.x() << " " << c.centre.z();
        ASSERT_EQ(1, s.n().CollideSphere(-1.0f, ""));
        EXPECT_EQ(c.moved, s.last().log);
        ASSERT_EQ(2, s.n().CollideCapsule(0.0f, 0.0f, ""));
        EXPECT_EQ(c.moved, s.last().log);
    }
}

TEST(NodeCollide, FittedSphereAndCapsuleSizesAreReported)
{
    osg::ref_ptr<osg::Group> model = new osg::Group;
    model->addChild(boxModel(osg::Vec3(-0.5f, -1.5f, -0.5f), osg::Vec3(0.5f, 1.5f, 0.5f), "tall"));
    model->addChild(boxModel(osg::Vec3(-2.0f, -2.0f, -0.05f), osg::Vec3(2.0f, 2.0f, 0.05f), "flat"));
    ShapeNode s(model.get());
    quvtest::NotifyCapture log(osg::INFO);
    ASSERT_EQ(0, s.n().CollideSphere(0.0f, "tall"));
    EXPECT_EQ(1.5f, value(s.last(), "radius"));
    EXPECT_TRUE(log.hasLine("** INFO: Computed radius of 1.5 for collidSphere()"));

    // A flat, wide model gives a capsule without length.
    ASSERT_EQ(1, s.n().CollideCapsule(0.0f, 0.0f, "flat"));
    EXPECT_EQ(2.0f, value(s.last(), "radius"));
    EXPECT_EQ(0.0f, value(s.last(), "length"));
    EXPECT_TRUE(log.hasLine("** INFO: Computed (radius,length) of (2,0) for collidCapsule()"));
    ASSERT_EQ(2, s.n().CollideCapsule(0.0f, 0.0f, "tall"));
    EXPECT_EQ(1.5f, value(s.last(), "radius"));
}

// Two triangles sharing the edge (1, 0, 0)-(0, 1, 0), drawn as six vertices.
osg::Geode* twoTriangles()
{
    auto* vertices = new osg::Vec3Array;
    for (const osg::Vec3& v : {osg::Vec3(0, 0, 1), osg::Vec3(1, 0, 1), osg::Vec3(0, 1, 1), osg::Vec3(1, 0, 1),
                               osg::Vec3(1, 1, 1), osg::Vec3(0, 1, 1)})
        vertices->push_back(v);
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 6));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    return geode;
}

const QuvMeshData& meshOf(const FakeShape& shape)
{
    return *shape.record.getValueOr("mesh", osg::ref_ptr<QuvMeshData>());
}

TEST(NodeCollide, AMeshSharesEqualVerticesNegatesZAndKeepsTheFacing)
{
    ShapeNode s(twoTriangles());
    ASSERT_EQ(0, s.n().CollideMesh(&s.n(), ""));
    EXPECT_EQ(5, s.last().kind);
    const QuvMeshData& mesh = meshOf(s.last());
    EXPECT_EQ(4u, mesh.vertexCount);
    EXPECT_EQ(6u, mesh.indexCount);
    // First triangle A B C stored as A C B; the second shares two corners.
    EXPECT_EQ((std::vector<std::int32_t>{0, 1, 2, 2, 1, 3}), mesh.indices);
    EXPECT_EQ((std::vector<float>{0, 0, -1, 0, 1, -1, 1, 0, -1, 1, 1, -1}), mesh.vertices);

    quvtest::NotifyCapture log(osg::WARN);
    const int empty = engine().AddGroup(0, -1);
    EXPECT_EQ(-1, s.n().CollideMesh(&node(empty), ""));
    EXPECT_EQ(-1, s.n().CollideMesh(nullptr, ""));
    EXPECT_EQ(2, log.countLine("** WARNING: Cannot collideMesh with empty node"));
    engine().Node_Remove(empty, true);
}

TEST(NodeCollide, TheNodesScaleEntersTheShapesButNotItsRotationOrPosition)
{
    ShapeNode s(twoTriangles());
    s.n().SetScale(2.0f, 2.0f, 2.0f, 0);
    s.n().SetEuler(30.0f, 20.0f, 10.0f, 0);
    s.n().SetPosition(5.0f, 6.0f, 7.0f, 0);
    ASSERT_EQ(0, s.n().CollideMesh(&s.n(), ""));
    EXPECT_EQ((std::vector<float>{0, 0, -2, 0, 2, -2, 2, 0, -2, 2, 2, -2}), meshOf(s.last()).vertices);
    ASSERT_EQ(1, s.n().CollideBox(0.0f, 0.0f, 0.0f, ""));
    EXPECT_EQ(2.0f, value(s.last(), "x"));
    EXPECT_EQ(2.0f, value(s.last(), "y"));
    EXPECT_EQ(0.0f, value(s.last(), "z"));
    EXPECT_EQ(CallLog{call("setPosition", 1, 1, -2)}, s.last().log);
}

} // namespace
