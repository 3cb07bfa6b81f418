// The view's pose: translation, rotation by bits and types, matrices,
// look-at, velocity, scenes and its reports to a cluster handler.

#include "core/MatrixUtils.h"
#include "core/QuvGlobalState.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "tests/support/RecordingClusterHandler.h"

#include <osg/Matrixd>
#include <osg/Quat>
#include <osg/ref_ptr>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;

constexpr float kViewTolerance = 1e-5f;

Vec3 translation(QuvView& view)
{
    Vec3 out{};
    view.GetTranslation(out.data());
    return out;
}

Vec4 quat(QuvView& view, unsigned bits)
{
    Vec4 out{};
    view.GetRotationQuat(out.data(), bits);
    return out;
}

Vec3 velocity(QuvView& view, int type)
{
    Vec3 out{};
    view.GetVelocity(out.data(), type);
    return out;
}

template <size_t N>
void expectNear(const std::array<float, N>& actual, const std::array<float, N>& expected)
{
    for (size_t i = 0; i < N; ++i)
        EXPECT_NEAR(actual[i], expected[i], kViewTolerance) << "component " << i;
}

// Equal rotations: q and -q name the same one.
void expectSameRotation(const Vec4& actual, const Vec4& expected)
{
    float dot = 0.0f;
    for (int i = 0; i < 4; ++i)
        dot += actual[i] * expected[i];
    EXPECT_NEAR(std::fabs(dot), 1.0f, kViewTolerance);
}

// The engine-frame quaternion of a turn about the axis (degrees).
Vec4 turn(float x, float y, float z, float degrees)
{
    const osg::Quat q = MatrixUtils::quatFromAxisAngle(x, y, z, degrees);
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

// a then b, both engine-frame quaternions, as one engine-frame quaternion
// (the view composes matrices row-vector style: head first, then body).
Vec4 compose(const Vec4& head, const Vec4& body)
{
    const osg::Quat h(-head[0], -head[1], head[2], head[3]);
    const osg::Quat b(-body[0], -body[1], body[2], body[3]);
    const osg::Quat c = h * b;
    return {float(-c.x()), float(-c.y()), float(c.z()), float(c.w())};
}

class ViewTest : public ::testing::Test
{
protected:
    osg::ref_ptr<QuvView> view = new QuvView;
};

// --- Reset ---

TEST_F(ViewTest, ResetCameraStandsAtEyeHeightLookingAheadForEveryMode)
{
    view->SetTranslation(4, 5, 6, 0, 0, false);
    view->SetRotationQuat(0.3f, 0.2f, 0.1f, 0.9f, 8, 0);
    view->SetRotationQuat(0.1f, 0.4f, 0.1f, 0.9f, 16, 0);
    view->SetVelocity(1, 2, 3, 0);
    view->SetCollision(true);
    view->ResetCamera();
    expectNear(translation(*view), {0.0f, 1.82f, 0.0f});
    for (unsigned bits : {0u, 2u, 8u, 16u, 10u, 24u})
        expectNear(quat(*view, bits), {0.0f, 0.0f, 0.0f, 1.0f});
    expectNear(velocity(*view, 0), {0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(view->GetCollision());
    EXPECT_FLOAT_EQ(view->GetEyeheight(), 1.82f);
}

TEST_F(ViewTest, ResetBitsChooseThePositionTheHeadAndTheBody)
{
    const Vec4 q = turn(0, 1, 0, 30);
    struct Case
    {
        unsigned bits;
        bool positionReset, headReset, bodyReset;
    };
    for (const Case& c : {Case{4, true, false, false}, Case{8, false, true, false}, Case{16, false, false, true},
                          Case{28, true, true, true}, Case{0, false, false, false}})
    {
        view->SetTranslation(1, 2, 3, 0, 0, false);
        view->SetRotationQuat(q[0], q[1], q[2], q[3], 8, 0);
        view->SetRotationQuat(q[0], q[1], q[2], q[3], 16, 0);
        view->Reset(c.bits);
        SCOPED_TRACE(c.bits);
        expectNear(translation(*view), c.positionReset ? Vec3{0, 1.82f, 0} : Vec3{1, 2, 3});
        expectSameRotation(quat(*view, 8), c.headReset ? Vec4{0, 0, 0, 1} : q);
        expectSameRotation(quat(*view, 16), c.bodyReset ? Vec4{0, 0, 0, 1} : q);
    }
}

// --- Translation ---

TEST_F(ViewTest, SetTranslationTypesWithAndWithoutEyeHeight)
{
    struct Case
    {
        int type;
        bool addEyeHeight;
        Vec3 expected; // from (0, 1.82, 0), given (1, 2, 3)
    };
    for (const Case& c : {Case{0, false, {1, 2, 3}}, Case{4, false, {1, 2, 3}}, Case{0, true, {1, 3.82f, 3}},
                          Case{4, true, {1, 3.82f, 3}}, Case{1, false, {1, 3.82f, 3}},
                          Case{5, true, {1, 3.82f, 3}}, Case{2, false, {1, 3.82f, 3}},
                          Case{3, true, {1, 3.82f, 3}}, Case{6, false, {0, 1.82f, 0}},
                          Case{-1, true, {0, 1.82f, 0}}})
    {
        view->ResetCamera();
        view->SetTranslation(1, 2, 3, 2, c.type, c.addEyeHeight);
        SCOPED_TRACE(testing::Message() << "type " << c.type << " eye " << c.addEyeHeight);
        expectNear(translation(*view), c.expected);
    }
}

TEST_F(ViewTest, MoveRelativeTypeFollowsTheViewDirection)
{
    const Vec4 q = turn(0, 1, 0, 90);
    view->SetRotationQuat(q[0], q[1], q[2], q[3], 2, 0);
    view->SetTranslation(0, 0, 1, 2, 2, false);
    // A quarter turn about y carries the engine's +z onto +x.
    expectNear(translation(*view), {1, 1.82f, 0});
}

TEST_F(ViewTest, EyeHeightMovesTheEyeOnlyWhenAsked)
{
    view->SetEyeheight(1.5f, false);
    expectNear(translation(*view), {0, 1.82f, 0});
    view->SetEyeheight(1.2f, true);
    expectNear(translation(*view), {0, 1.2f, 0});
    EXPECT_FLOAT_EQ(view->GetEyeheight(), 1.2f);
}

// --- Rotation ---

TEST_F(ViewTest, SetRotationQuatBitsChooseHeadOrBody)
{
    const Vec4 q = turn(1, 2, 3, 40);
    const Vec4 identity{0, 0, 0, 1};
    struct Case
    {
        unsigned bits;
        Vec4 head, body;
    };
    for (const Case& c : {Case{2, identity, q}, Case{10, q, identity}, Case{8, q, identity},
                          Case{16, identity, q}, Case{24, q, identity}, Case{0, q, identity}})
    {
        view->ResetCamera();
        view->SetRotationQuat(q[0], q[1], q[2], q[3], c.bits, 0);
        SCOPED_TRACE(c.bits);
        expectSameRotation(quat(*view, 8), c.head);
        expectSameRotation(quat(*view, 16), c.body);
        expectSameRotation(quat(*view, 2), q);
    }
}

TEST_F(ViewTest, CompositeIsHeadThenBody)
{
    const Vec4 head = turn(1, 0, 0, 30);
    const Vec4 body = turn(0, 1, 0, 70);
    view->SetRotationQuat(head[0], head[1], head[2], head[3], 8, 0);
    view->SetRotationQuat(body[0], body[1], body[2], body[3], 16, 0);
    expectSameRotation(quat(*view, 2), compose(head, body));
    expectSameRotation(quat(*view, 0), compose(head, body));
}

TEST_F(ViewTest, SetRotationQuatTypesApplyAfterOrBefore)
{
    const Vec4 a = turn(1, 0, 0, 30);
    const Vec4 b = turn(0, 1, 0, 50);
    struct Case
    {
        unsigned bits;
        int type;
        unsigned readBits;
        Vec4 expected; // the matrix read after setting a, then b with the type
    };
    for (const Case& c : {Case{8, 1, 8, compose(a, b)}, Case{8, 5, 8, compose(a, b)},
                          Case{8, 2, 8, compose(b, a)}, Case{8, 3, 8, compose(b, a)},
                          Case{16, 1, 16, compose(a, b)}, Case{16, 2, 16, compose(b, a)},
                          Case{0, 1, 8, compose(a, b)}, Case{2, 1, 2, compose(a, b)},
                          Case{2, 3, 2, compose(b, a)}, Case{8, 0, 8, b}, Case{8, 7, 8, a}})
    {
        view->ResetCamera();
        view->SetRotationQuat(a[0], a[1], a[2], a[3], c.bits == 0 ? 8 : c.bits, 0);
        view->SetRotationQuat(b[0], b[1], b[2], b[3], c.bits, c.type);
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " type " << c.type);
        expectSameRotation(quat(*view, c.readBits), c.expected);
    }
}

TEST_F(ViewTest, EulerAndAxisAngleRoundTrip)
{
    view->SetRotationEuler(30, 20, 10, 8, 0);
    Vec3 euler{};
    view->GetRotationEuler(euler.data(), 8);
    expectNear(euler, {30, 20, 10});

    view->SetRotationAxisAngle(0, 1, 0, 45, 16, 0);
    Vec4 axisAngle{};
    view->GetRotationAxisAngle(axisAngle.data(), 16);
    expectNear(axisAngle, {0, 1, 0, 45});
}

// --- Matrices ---

TEST_F(ViewTest, SetMatrixTakesTranslationAndRotation)
{
    osg::Matrixf m = osg::Matrixf::rotate(osg::inDegrees(30.0f), 0, 1, 0) * osg::Matrixf::translate(1, 2, 3);
    for (unsigned bits : {2u, 8u, 16u})
    {
        view->ResetCamera();
        view->SetMatrix(m.ptr(), bits, 0);
        SCOPED_TRACE(bits);
        expectNear(translation(*view), {1, 2, 3});
        std::array<float, 16> out{};
        view->GetMatrix(out.data(), 2);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(out[i], m.ptr()[i], kViewTolerance) << i;
    }
}

TEST_F(ViewTest, SetMatrixTypesMultiplyAfterOrBefore)
{
    const osg::Matrixf turnY = osg::Matrixf::rotate(osg::inDegrees(90.0f), 0, 1, 0);
    const osg::Matrixf shift = osg::Matrixf::translate(0, 0, 1);
    struct Case
    {
        unsigned bits;
        int type;
        Vec3 expected; // the view turned a quarter about y at the origin, then the shift
    };
    // Before (2, 3): the shift is turned with the view; after (1, 5): it is not.
    for (const Case& c : {Case{2, 2, {1, 0, 0}}, Case{2, 3, {1, 0, 0}}, Case{2, 1, {0, 0, 1}},
                          Case{2, 5, {0, 0, 1}}, Case{8, 2, {1, 0, 0}}, Case{16, 1, {0, 0, 1}}})
    {
        view->ResetCamera();
        view->SetMatrix(turnY.ptr(), c.bits, 0);
        view->SetMatrix(shift.ptr(), c.bits, c.type);
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " type " << c.type);
        expectNear(translation(*view), c.expected);
        expectSameRotation(quat(*view, 2), turn(0, 1, 0, 90));
    }
}

TEST_F(ViewTest, SetMatrixWithoutBitsKeepsTheOrientation)
{
    const osg::Matrixf m = osg::Matrixf::rotate(osg::inDegrees(30.0f), 0, 1, 0) * osg::Matrixf::translate(1, 2, 3);
    for (int type : {1, 2})
    {
        view->ResetCamera();
        view->SetMatrix(m.ptr(), 0, type);
        expectNear(quat(*view, 2), {0, 0, 0, 1});
        expectNear(translation(*view), {0, 1.82f, 0});
    }
}

// --- Look-at and look vector ---

TEST_F(ViewTest, LookAtChoosesTheDirectionAndUp)
{
    struct Case
    {
        Vec3 target;
        std::array<float, 6> lookAndUp;
    };
    for (const Case& c : {Case{{0, 1.82f, 5}, {0, 0, 1, 0, 1, 0}}, Case{{5, 1.82f, 0}, {1, 0, 0, 0, 1, 0}},
                          Case{{0, 10, 0}, {0, 1, 0, 1, 0, 0}}, Case{{0, -10, 0}, {0, -1, 0, 1, 0, 0}},
                          Case{{0, 1.82f, 0}, {0, 0, 1, 0, 1, 0}}})
    {
        view->ResetCamera();
        view->SetRotationEuler(40, 10, 0, 8, 0);
        view->SetLookAt(c.target[0], c.target[1], c.target[2], 0, 8);
        std::array<float, 6> out{};
        view->GetLookVector(out.data(), 8);
        SCOPED_TRACE(testing::Message() << c.target[0] << " " << c.target[1] << " " << c.target[2]);
        expectNear(out, c.lookAndUp);
    }
}

TEST_F(ViewTest, LookAtWithoutHeadOrBodyBitChangesNothing)
{
    view->SetLookAt(5, 1.82f, 0, 0, 2);
    expectNear(quat(*view, 2), {0, 0, 0, 1});
}

TEST_F(ViewTest, LookAtRollTurnsTheUpVector)
{
    view->SetLookAt(0, 1.82f, 5, 90, 16);
    std::array<float, 6> out{};
    view->GetLookVector(out.data(), 16);
    EXPECT_NEAR(out[2], 1.0f, kViewTolerance);
    EXPECT_NEAR(std::fabs(out[3]), 1.0f, kViewTolerance);
    EXPECT_NEAR(out[4], 0.0f, kViewTolerance);
}

// --- Velocity ---

TEST_F(ViewTest, VelocityRoundTrips)
{
    const Vec4 q = turn(0, 1, 0, 90);
    struct Case
    {
        int setType, getType;
        Vec3 expected; // after SetVelocity(0, 0, 1) on a view turned a quarter about y
    };
    // Relative types are 1, 3 and 5; the turn carries the relative +z onto +x.
    for (const Case& c : {Case{0, 0, {0, 0, 1}}, Case{1, 1, {0, 0, 1}}, Case{3, 3, {0, 0, 1}},
                          Case{1, 0, {1, 0, 0}}, Case{0, 1, {-1, 0, 0}}, Case{5, 4, {1, 0, 0}},
                          Case{2, 2, {0, 0, 1}}})
    {
        view->ResetCamera();
        view->SetRotationQuat(q[0], q[1], q[2], q[3], 2, 0);
        view->SetVelocity(0, 0, 1, c.setType);
        SCOPED_TRACE(testing::Message() << "set " << c.setType << " get " << c.getType);
        expectNear(velocity(*view, c.getType), c.expected);
    }
}

TEST_F(ViewTest, SettingTheVelocityClearsTheFallSpeed)
{
    EXPECT_FLOAT_EQ(view->getFallSpeed(), 0.0f);
    view->SetVelocity(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(view->getFallSpeed(), 0.0f);
}

TEST_F(ViewTest, MovementWithoutCollisionFollowsTheRelativeFrame)
{
    const Vec4 q = turn(0, 1, 0, 90);
    view->SetRotationQuat(q[0], q[1], q[2], q[3], 8, 0);
    struct Case
    {
        int relativeMode;
        Vec3 expected; // after one second of (0, 0, 1) relative
    };
    for (const Case& c : {Case{2, {1, 1.82f, 0}}, Case{16, {0, 1.82f, 1}}, Case{8, {1, 1.82f, 0}}})
    {
        view->SetTranslation(0, 1.82f, 0, 0, 0, false);
        view->MoveRelative(c.relativeMode);
        view->SetVelocity(0, 0, 1, 1);
        for (int i = 0; i < 10; ++i)
            view->UpdateMovement(0.1);
        SCOPED_TRACE(c.relativeMode);
        expectNear(translation(*view), c.expected);
    }
}

TEST_F(ViewTest, InactiveViewDoesNotMove)
{
    view->SetVelocity(0, 0, 1, 0);
    view->SetObjectActive(false);
    view->UpdateMovement(1.0);
    expectNear(translation(*view), {0, 1.82f, 0});
}

TEST_F(ViewTest, MoveKeepsTheVelocityAndRelativeMode)
{
    view->SetVelocity(1, 0, 0, 1);
    view->MoveRelative(16);
    view->Move(0, 0, 2, 2);
    expectNear(translation(*view), {0, 1.82f, 2});
    expectNear(velocity(*view, 1), {1, 0, 0});
    view->UpdateMovement(1.0);
    expectNear(translation(*view), {1, 1.82f, 2});
}

// --- Scenes ---

TEST_F(ViewTest, SetSceneTellsHandlersAndIgnoresNull)
{
    struct Counter : QuvView::NotifyHandler
    {
        void sceneChanged(QuvView*) override { ++calls; }
        int calls = 0;
    } counter;
    osg::ref_ptr<QuvScene> left = new QuvScene;
    osg::ref_ptr<QuvScene> right = new QuvScene;
    view->addNotifyHandler(&counter);
    view->SetScene(left.get(), 3);
    view->SetScene(right.get(), 2);
    view->SetScene(nullptr, 3);
    view->SetScene(left.get(), 0);
    EXPECT_EQ(left.get(), view->getLeftScene());
    EXPECT_EQ(right.get(), view->getRightScene());
    EXPECT_EQ(3, counter.calls);
    view->removeNotifyHandler(&counter);
    view->SetScene(left.get(), 1);
    EXPECT_EQ(3, counter.calls);
}

TEST_F(ViewTest, LinkableSides)
{
    EXPECT_EQ(2, view->GetObjectType());
    EXPECT_EQ(1, view->getLinkableType());
    EXPECT_EQ(3, view->getSourceType());
    EXPECT_EQ(3, view->getDestType());
    float scale[3] = {7, 7, 7};
    EXPECT_FALSE(view->getScale(scale, 0));
    view->setPosition(1, 2, 3, 0);
    Vec3 p{};
    EXPECT_TRUE(view->getPosition(p.data(), 5));
    expectNear(p, {1, 2, 3});
    const Vec4 q = turn(0, 1, 0, 20);
    view->setOrientation(q[0], q[1], q[2], q[3], 8);
    Vec4 read{};
    EXPECT_TRUE(view->getOrientation(read.data(), 8));
    expectSameRotation(read, q);
}

// --- Cluster ---

class ViewClusterTest : public ViewTest
{
protected:
    void SetUp() override
    {
        QuvGlobalState::get().clusterHandler = cluster;
        view->SetID(4);
    }
    void TearDown() override
    {
        QuvGlobalState::get().clusterHandler = nullptr;
        QuvGlobalState::get().applyLocally = true;
    }

    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
};

TEST_F(ViewClusterTest, SetPositionReportsTheMoveAndKeepsItOnlyWhenApplyingLocally)
{
    for (bool applyLocally : {false, true})
    {
        cluster->inputs.clear();
        view->ResetCamera();
        QuvGlobalState::get().applyLocally = applyLocally;
        view->setPosition(1, 2, 3, 7);
        ASSERT_EQ(1u, cluster->inputs.size());
        const QuvClusterTransformRecord& r = cluster->inputs[0];
        EXPECT_EQ(1, r.kind);
        EXPECT_EQ(4, r.id);
        EXPECT_EQ(0, r.component);
        EXPECT_EQ(0, r.mode);
        expectNear(Vec3{r.values[0], r.values[1], r.values[2]}, {1, 2, 3});
        expectNear(translation(*view), applyLocally ? Vec3{1, 2, 3} : Vec3{0, 1.82f, 0});
    }
}

TEST_F(ViewClusterTest, SetOrientationReportsFirstAndStopsWhenNotApplyingLocally)
{
    const Vec4 q = turn(0, 1, 0, 20);
    QuvGlobalState::get().applyLocally = false;
    view->setOrientation(q[0], q[1], q[2], q[3], 8);
    ASSERT_EQ(1u, cluster->inputs.size());
    EXPECT_EQ(1, cluster->inputs[0].component);
    EXPECT_EQ(8, cluster->inputs[0].mode);
    EXPECT_FLOAT_EQ(q[1], cluster->inputs[0].values[1]);
    expectNear(quat(*view, 8), {0, 0, 0, 1});
}

TEST_F(ViewClusterTest, UpdateClusterLinkSendsPositionThenOrientation)
{
    view->SetTranslation(1, 2, 3, 0, 0, false);
    view->updateClusterLink();
    ASSERT_EQ(2u, cluster->inputs.size());
    EXPECT_EQ(0, cluster->inputs[0].component);
    EXPECT_EQ(1, cluster->inputs[1].component);
    EXPECT_EQ(2, cluster->inputs[1].mode);
    EXPECT_FLOAT_EQ(3.0f, cluster->inputs[0].values[2]);
    EXPECT_FLOAT_EQ(1.0f, cluster->inputs[1].values[3]);
}

} // namespace
