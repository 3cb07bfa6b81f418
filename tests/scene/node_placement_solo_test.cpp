// Node placement through the facade: the facade frame, ortho units, the
// reference frames, visibility, extents in the three frames, and the link
// entry points under a cluster.

#include "core/QuvGlobalState.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "tests/scene/SceneEngine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using quvtest::context;
using quvtest::engine;

QuvNode& nodeOf(int id) { return *context().nodes.get(id); }
QuvTransform& transformOf(int id) { return *nodeOf(id).getTransform(); }

template <size_t N>
std::array<float, N> read(void (Quv::*getter)(int, float*, int), int id, int mode = 0)
{
    std::array<float, N> out{};
    (engine().*getter)(id, out.data(), mode);
    return out;
}

void expectNear(const std::vector<float>& expected, const float* actual, const char* what)
{
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-4f) << what << " [" << i << "]";
}

TEST(NodePlacement, OrthoPositionsAreFractionsOfTheReferenceScreen)
{
    const int id = engine().AddGroup(0, -3);
    ASSERT_EQ(1, nodeOf(id).GetOrthoMode());
    engine().Node_SetTranslation(id, 0.5f, 0.5f, 0.0f, 0);
    EXPECT_EQ(osg::Vec3f(640.0f, 512.0f, 0.0f), transformOf(id).getTranslationValue());
    const auto position = read<3>(&Quv::Node_GetTranslation, id);
    expectNear({0.5f, 0.5f, 0.0f}, position.data(), "position");
}

TEST(NodePlacement, SwitchingToOrthoKeepsTheNumbersOfThePosition)
{
    const int id = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(id, 2.0f, 3.0f, 4.0f, 0);
    EXPECT_EQ(osg::Vec3f(2.0f, 3.0f, -4.0f), transformOf(id).getTranslationValue());
    nodeOf(id).SetOrtho(1);
    const auto position = read<3>(&Quv::Node_GetTranslation, id);
    expectNear({2.0f, 3.0f, 4.0f}, position.data(), "position");
    EXPECT_EQ(osg::Vec3f(2560.0f, 3072.0f, -4.0f), transformOf(id).getTranslationValue());
}

TEST(NodePlacement, RotationsCrossTheFacadeFrame)
{
    const int id = engine().AddGroup(0, -1);
    const float x = 0.1f, y = 0.2f, z = 0.3f, w = std::sqrt(1.0f - 0.14f);
    engine().Node_SetRotationQuat(id, x, y, z, w, 0);
    const osg::Quat& stored = transformOf(id).getRotationValue();
    EXPECT_NEAR(-x, stored.x(), 1e-6);
    EXPECT_NEAR(-y, stored.y(), 1e-6);
    EXPECT_NEAR(z, stored.z(), 1e-6);
    EXPECT_NEAR(w, stored.w(), 1e-6);
    const auto quat = read<4>(&Quv::Node_GetQuat, id);
    expectNear({x, y, z, w}, quat.data(), "quat");

    engine().Node_SetRotationEuler(id, 90.0f, 0.0f, 0.0f, 0);
    const auto euler = read<3>(&Quv::Node_GetEuler, id);
    expectNear({90.0f, 0.0f, 0.0f}, euler.data(), "euler");

    engine().Node_SetRotationAxisAngle(id, 0.0f, 1.0f, 0.0f, 90.0f, 0);
    const auto axisAngle = read<4>(&Quv::Node_GetAxisAngle, id);
    expectNear({0.0f, 1.0f, 0.0f, 90.0f}, axisAngle.data(), "axis angle");
    // Yaw 90 turns the node's forward (+z) to +x; up stays +y.
    const auto vector = read<6>(&Quv::Node_GetLookVector, id);
    expectNear({1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, vector.data(), "look vector");

    engine().Node_SetLookAt(id, 0.0f, 0.0f, 10.0f, 0.0f, 0);
    const auto ahead = read<6>(&Quv::Node_GetLookVector, id);
    expectNear({0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}, ahead.data(), "look at");
}

TEST(NodePlacement, ReferenceFramesRoundTripAndSixChangesNothing)
{
    const int id = engine().AddGroup(0, -1);
    struct Row
    {
        osg::Transform::ReferenceFrame frame;
        int mode;
    };
    const Row rows[] = {{osg::Transform::RELATIVE_RF, 0}, {osg::Transform::ABSOLUTE_RF, 1},
                        {osg::Transform::ABSOLUTE_RF, 0}, {osg::Transform::ABSOLUTE_RF, 2},
                        {osg::Transform::ABSOLUTE_RF, 4}, {osg::Transform::ABSOLUTE_RF, 3}};
    for (int frame = 0; frame <= 5; ++frame)
    {
        engine().Node_SetReferenceFrame(id, frame);
        EXPECT_EQ(frame, engine().Node_GetReferenceFrame(id));
        EXPECT_EQ(rows[frame].frame, transformOf(id).getReferenceFrame()) << frame;
        EXPECT_EQ(rows[frame].mode, transformOf(id).getReferenceMode()) << frame;
    }
    engine().Node_SetReferenceFrame(id, 6);
    EXPECT_EQ(5, engine().Node_GetReferenceFrame(id));
    engine().Node_SetReferenceFrame(id, -1);
    EXPECT_EQ(5, engine().Node_GetReferenceFrame(id));

    EXPECT_EQ(2, engine().Node_GetReferenceFrame(engine().AddGroup(0, -2)));
}

TEST(NodePlacement, ParentingDecidesTheOrthoModeOfSetParentOnly)
{
    const int screen = engine().AddGroup(0, -3);
    const int world = engine().AddGroup(0, -1);
    const int node = engine().AddGroup(0, screen);
    EXPECT_EQ(2, nodeOf(node).GetOrthoMode());
    engine().Node_AddParent(node, world, 0, nullptr);
    EXPECT_EQ(2, nodeOf(node).GetOrthoMode());
    engine().Node_SetParent(node, world, 0, nullptr);
    EXPECT_EQ(0, nodeOf(node).GetOrthoMode());
}

TEST(NodePlacement, VisibilityHidesTheSubgraphWhateverTheActiveFlag)
{
    const int id = engine().AddGroup(0, -1);
    engine().Node_SetVisible(id, 0, nullptr, 0);
    EXPECT_FALSE(transformOf(id).getTraverseChildren());
    EXPECT_FALSE(engine().Node_GetVisible(id, nullptr, 0));
    nodeOf(id).SetObjectActive(true);
    EXPECT_FALSE(transformOf(id).getTraverseChildren());
    engine().Node_SetVisible(id, -1, nullptr, 0);
    EXPECT_TRUE(transformOf(id).getTraverseChildren());
    EXPECT_TRUE(engine().Node_GetVisible(id, "", 0));
    nodeOf(id).SetObjectActive(false);
    EXPECT_FALSE(transformOf(id).getTraverseChildren());
    EXPECT_TRUE(engine().Node_GetVisible(id, nullptr, 0));
    nodeOf(id).SetObjectActive(true);
}

TEST(NodePlacement, BoundingBoxesInTheParentLocalAndWorldFrames)
{
    // A unit cube scaled (2, 1, 1) at (1, 2, 3) under a parent at (10, 0, 0)
    // turned by yaw 90 (the node's +x becomes the parent's -z in the facade).
    const int parent = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(parent, 10.0f, 0.0f, 0.0f, 0);
    engine().Node_SetRotationEuler(parent, 90.0f, 0.0f, 0.0f, 0);
    const int id = quvtest::addModel(quvtest::unitCube("cube"), 0, parent);
    engine().Node_SetTranslation(id, 1.0f, 2.0f, 3.0f, 0);
    engine().Node_SetScale(id, 2.0f, 1.0f, 1.0f, 0);

    struct Case
    {
        int mode;
        std::vector<float> box;
    };
    const Case cases[] = {
        {0, {2, 1, 1, 1, 2, 3}},      // parent frame: the node's own matrix applied
        {1, {2, 1, 1, 1, 2, 3}},      // as 0
        {-1, {2, 1, 1, 1, 2, 3}},     // as 0
        {2, {1, 1, 1, 0, 0, 0}},      // local frame: the node's matrix left out
        {3, {1, 1, 1, 0, 0, 0}},      // as 2
        {4, {1, 1, 2, 13, 2, -1}},    // world frame
        {5, {1, 1, 2, 13, 2, -1}},    // as 4
        {6, {2, 1, 1, 1, 2, 3}},      // above 5: as 0
    };
    for (const Case& c : cases)
    {
        float out[6];
        engine().Node_GetBoundingBox(id, out, c.mode, nullptr, -1);
        expectNear(c.box, out, ("mode " + std::to_string(c.mode)).c_str());
    }

    float sphere[4];
    engine().Node_GetBoundingSphere(id, sphere, 4, nullptr, -1);
    expectNear({std::sqrt(6.0f) / 2.0f, 13.0f, 2.0f, -1.0f}, sphere, "sphere");

    // A sub-node name measures that part only.
    float part[6];
    engine().Node_GetBoundingBox(id, part, 2, "cube", -1);
    expectNear({1, 1, 1, 0, 0, 0}, part, "named part");
}

TEST(NodePlacement, AnEmptyNodeHasAnInvertedBoxAndNoSphere)
{
    const int id = engine().AddGroup(0, -1);
    float box[6];
    engine().Node_GetBoundingBox(id, box, 0, nullptr, -1);
    expectNear({-1, -1, -1, 0, 0, 0}, box, "box");
    float sphere[4];
    engine().Node_GetBoundingSphere(id, sphere, 0, nullptr, -1);
    EXPECT_FLOAT_EQ(-1.0f, sphere[0]);
}

TEST(NodePlacement, OrthoExtentsAreFractionsToo)
{
    const int id = quvtest::addModel(quvtest::unitCube("cube"), 0, -3);
    engine().Node_SetScale(id, 128.0f, 1024.0f, 1.0f, 0);
    float box[6];
    engine().Node_GetBoundingBox(id, box, 0, nullptr, -1);
    expectNear({0.1f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f}, box, "ortho box");
}

TEST(NodePlacement, LinkWritesGoToTheClusterAndOnlyThereWhenNotAppliedLocally)
{
    quvtest::ClusterScope scope;
    const int id = engine().AddGroup(0, -1);
    QuvNode& node = nodeOf(id);
    QuvGlobalState::get().applyLocally = false;
    node.setPosition(1.0f, 2.0f, 3.0f, 4);
    node.setOrientation(0.0f, 0.0f, 0.0f, 1.0f, 1);
    node.setScale(2.0f, 2.0f, 2.0f, 0);
    QuvGlobalState::get().applyLocally = true;

    ASSERT_EQ(3u, scope.cluster->records.size());
    const QuvClusterTransformRecord& position = scope.cluster->records[0];
    EXPECT_EQ(0, position.kind);
    EXPECT_EQ(id, position.id);
    EXPECT_EQ(0, position.component);
    EXPECT_EQ(4, position.mode);
    EXPECT_FLOAT_EQ(1.0f, position.values[0]);
    EXPECT_FLOAT_EQ(2.0f, position.values[1]);
    EXPECT_FLOAT_EQ(3.0f, position.values[2]);
    EXPECT_EQ(1, scope.cluster->records[1].component);
    EXPECT_FLOAT_EQ(1.0f, scope.cluster->records[1].values[3]);
    EXPECT_EQ(2, scope.cluster->records[2].component);
    EXPECT_EQ(osg::Vec3f(0.0f, 0.0f, 0.0f), transformOf(id).getTranslationValue());
    EXPECT_EQ(osg::Vec3f(1.0f, 1.0f, 1.0f), transformOf(id).getScaleValue());

    node.setPosition(1.0f, 2.0f, 3.0f, 0);
    EXPECT_EQ(4u, scope.cluster->records.size());
    EXPECT_EQ(osg::Vec3f(1.0f, 2.0f, -3.0f), transformOf(id).getTranslationValue());
    float out[3];
    EXPECT_TRUE(node.getPosition(out, 0));
    expectNear({1.0f, 2.0f, 3.0f}, out, "link read");
}

TEST(NodePlacement, MatricesCrossTheFacadeFrameWholeAndForNamedParts)
{
    const int id = quvtest::addModel(quvtest::unitCube("cube"));
    engine().Node_SetTranslation(id, 1.0f, 2.0f, 3.0f, 0);
    float m[16];
    engine().Node_GetMatrix(id, m, 0, nullptr);
    expectNear({1, 2, 3}, m + 12, "translation row");

    float set[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    engine().Node_SetMatrix(id, set, 0, nullptr);
    EXPECT_EQ(osg::Vec3f(4.0f, 5.0f, -6.0f), transformOf(id).getTranslationValue());
    // A geode's matrix is the one above it: the node's own in the parent frame.
    engine().Node_GetMatrix(id, m, 0, "cube");
    expectNear({4, 5, 6}, m + 12, "named part");
    // No projector effect: nothing is written and the placement stays.
    float untouched[16];
    std::fill(untouched, untouched + 16, 7.0f);
    nodeOf(id).GetMatrix(untouched, 0, "quvfx.node.projector");
    EXPECT_FLOAT_EQ(7.0f, untouched[0]);
    engine().Node_SetMatrix(id, set, 0, "quvfx.node.projector");
    EXPECT_EQ(osg::Vec3f(4.0f, 5.0f, -6.0f), transformOf(id).getTranslationValue());

    // With a projector callback the matrix goes there as given, unconverted.
    osg::ref_ptr<quvosg::MatrixUniformUpdateCallback> projector = new quvosg::MatrixUniformUpdateCallback(1);
    projector->setName("quvfx.node.projector");
    nodeOf(id).getModel()->addCullCallback(projector.get());
    float projected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1};
    engine().Node_SetMatrix(id, projected, 0, "quvfx.node.projector");
    EXPECT_EQ(osg::Vec3d(7.0, 8.0, 9.0), projector->getMatrix().getTrans());
    EXPECT_EQ(osg::Vec3f(4.0f, 5.0f, -6.0f), transformOf(id).getTranslationValue());
    engine().Node_GetMatrix(id, m, 0, "quvfx.node.projector");
    expectNear({7, 8, 9}, m + 12, "projector");
}

TEST(NodePlacement, SwitchesAndCentre)
{
    const int id = engine().AddGroup(0, -1);
    engine().Node_SetAutoScale(id, -1);
    EXPECT_EQ(1, engine().Node_GetAutoScale(id));
    engine().Node_SetAutoScale(id, -1);
    EXPECT_EQ(0, engine().Node_GetAutoScale(id));
    engine().Node_SetBillboard(id, 2);
    EXPECT_EQ(2, engine().Node_GetBillboard(id));
    engine().Node_SetCenter(id, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(osg::Vec3f(1.0f, 2.0f, -3.0f), transformOf(id).getCenterValue());
    for (int mode : {0, 2, 4})
    {
        const auto centre = read<3>(&Quv::Node_GetCenter, id, mode);
        expectNear({1.0f, 2.0f, 3.0f}, centre.data(), "centre");
    }
}

TEST(NodePlacement, LayoutBoxMembersReachTheTransformsBox)
{
    const int id = engine().AddGroup(0, -1);
    engine().Node_SetBoxPivot(id, 0.25f, 0.75f);
    engine().Node_SetBoxAnchor(id, 0.1f, 0.2f, 0.3f, 0.4f);
    engine().Node_SetBoxOffset(id, 1.0f, 2.0f, 3.0f, 4.0f);
    engine().Node_SetBoxTransform(id, QuvBoxTransform::ENABLED | QuvBoxTransform::ROOT_BOX);
    EXPECT_EQ(QuvBoxTransform::ENABLED | QuvBoxTransform::ROOT_BOX, engine().Node_GetBoxTransform(id));
    float pivot[2], anchor[4], offset[4];
    engine().Node_GetBoxPivot(id, pivot);
    engine().Node_GetBoxAnchor(id, anchor);
    engine().Node_GetBoxOffset(id, offset);
    expectNear({0.25f, 0.75f}, pivot, "pivot");
    expectNear({0.1f, 0.2f, 0.3f, 0.4f}, anchor, "anchor");
    expectNear({1.0f, 2.0f, 3.0f, 4.0f}, offset, "offset");
}

} // namespace
