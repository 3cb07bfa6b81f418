#include "core/MatrixUtils.h"

#include "core/Linkable.h"
#include "events/links/QuvMatrixLinkable.h"
#include "gui/QuvGUICanvasData.h"
#include "render/QuvSceneData.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kEps = 1e-6;

void expectVec(const osg::Vec3d& actual, const osg::Vec3d& expected, double eps = kEps)
{
    EXPECT_NEAR(actual.x(), expected.x(), eps);
    EXPECT_NEAR(actual.y(), expected.y(), eps);
    EXPECT_NEAR(actual.z(), expected.z(), eps);
}

void expectMatrix(const osg::Matrixd& actual, const osg::Matrixd& expected, double eps = kEps)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), eps) << "element " << r << "," << c;
}

// Same rotation, either sign.
void expectSameRotation(const osg::Quat& actual, const osg::Quat& expected, double eps = 1e-6)
{
    double sign = actual.asVec4() * expected.asVec4() < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], eps) << "component " << i;
}

TEST(MatrixUtilsTest, FlipHandedness)
{
    const osg::Matrixd start = osg::Matrixd::scale(1, 2, 3) * osg::Matrixd::rotate(0.3, osg::Vec3d(1, 2, 3)) *
                               osg::Matrixd::translate(4, 5, 6);
    osg::Matrixd twice = start;
    MatrixUtils::flipHandedness(twice);
    MatrixUtils::flipHandedness(twice);
    EXPECT_EQ(twice, start);

    osg::Matrixd once = start;
    MatrixUtils::flipHandedness(once);
    const int negated[][2] = {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {3, 2}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            bool flip = false;
            for (const auto& e : negated)
                flip = flip || (e[0] == r && e[1] == c);
            EXPECT_EQ(once(r, c), flip ? -start(r, c) : start(r, c)) << r << "," << c;
        }

    osg::Matrixf translation = osg::Matrixf::translate(1.5f, -2.0f, 7.0f);
    MatrixUtils::flipHandedness(translation);
    EXPECT_EQ(translation.getTrans(), osg::Vec3f(1.5f, -2.0f, -7.0f));
    EXPECT_EQ(translation(2, 3), 0.0f);
}

TEST(MatrixUtilsTest, QuaternionsAndAngles)
{
    osg::Quat q = MatrixUtils::quatFromEuler(90.0, 0.0, 0.0);
    expectSameRotation(q, osg::Quat(osg::PI_2, osg::Vec3d(0, 1, 0)));
    expectVec(osg::Vec3d(0, 0, 1) * osg::Matrixd::rotate(q), osg::Vec3d(1, 0, 0));
    expectSameRotation(MatrixUtils::quatFromEuler(90.0f, 0.0f, 0.0f), q, 1e-6);

    // The order is yaw, then pitch, then roll applied first: q = qYaw qPitch qRoll.
    const osg::Quat composite = MatrixUtils::quatFromEuler(30.0, 20.0, 10.0);
    const osg::Quat expected = osg::Quat(osg::DegreesToRadians(10.0), osg::Vec3d(0, 0, 1)) *
                               osg::Quat(osg::DegreesToRadians(20.0), osg::Vec3d(1, 0, 0)) *
                               osg::Quat(osg::DegreesToRadians(30.0), osg::Vec3d(0, 1, 0));
    expectSameRotation(composite, expected);

    struct EulerCase { double yaw, pitch, roll; };
    const EulerCase cases[] = {{90, 0, 0}, {0, 0, 0}, {30, 20, 10}, {-120, 45, -60}, {10, -80, 170}};
    for (const EulerCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
        double out[3];
        MatrixUtils::getEuler(osg::Matrixd::rotate(MatrixUtils::quatFromEuler(c.yaw, c.pitch, c.roll)), out);
        EXPECT_NEAR(out[0], c.yaw, 1e-6);
        EXPECT_NEAR(out[1], c.pitch, 1e-6);
        EXPECT_NEAR(out[2], c.roll, 1e-6);
        float outF[3];
        MatrixUtils::getEuler(osg::Matrixd::rotate(MatrixUtils::quatFromEuler(c.yaw, c.pitch, c.roll)), outF);
        EXPECT_NEAR(outF[0], c.yaw, 1e-4);
    }

    // A scaled matrix reports the rotation alone.
    double scaled[3];
    MatrixUtils::getEuler(osg::Matrixd::scale(2, 3, 4) * osg::Matrixd::rotate(MatrixUtils::quatFromEuler(40.0, 0.0, 0.0)),
                          scaled);
    EXPECT_NEAR(scaled[0], 40.0, 1e-6);

    osg::Quat unnormalised(0, 0, 0, 2);
    MatrixUtils::normalizeQuat(unnormalised);
    EXPECT_EQ(unnormalised, osg::Quat(0, 0, 0, 1));
    osg::Quat zero(0, 0, 0, 0);
    MatrixUtils::normalizeQuat(zero);
    EXPECT_EQ(zero, osg::Quat(0, 0, 0, 0));

    expectSameRotation(MatrixUtils::quatFromAxisAngle(0, 0, 5, 90), osg::Quat(osg::PI_2, osg::Vec3d(0, 0, 1)));
    EXPECT_EQ(MatrixUtils::quatFromAxisAngle(0, 0, 0, 90), osg::Quat());

    EXPECT_DOUBLE_EQ(MatrixUtils::clampedAcos(1.5), 0.0);
    EXPECT_DOUBLE_EQ(MatrixUtils::clampedAsin(-2.0), -osg::PI_2);
}

TEST(MatrixUtilsTest, LookAtQuat)
{
    struct Case
    {
        const char* what;
        osg::Vec3d eye, target;
        osg::Vec3d forward, up;
    };
    const Case cases[] = {
        {"eye equal to target faces +Z", {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, {0, 1, 0}},
        {"straight up uses -Z as up", {0, 0, 0}, {0, 5, 0}, {0, 1, 0}, {0, 0, -1}},
        {"straight down uses +Z as up", {0, 0, 0}, {0, -5, 0}, {0, -1, 0}, {0, 0, 1}},
        {"along +X keeps +Y up", {0, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        osg::Matrixd m = osg::Matrixd::rotate(MatrixUtils::lookAtQuat(c.eye, c.target, 0.0));
        expectVec(osg::Vec3d(0, 0, 1) * m, c.forward);
        expectVec(osg::Vec3d(0, 1, 0) * m, c.up);
    }

    // Roll turns about the view axis.
    osg::Matrixd rolled = osg::Matrixd::rotate(MatrixUtils::lookAtQuat({0, 0, 0}, {0, 0, 4}, 90.0));
    expectVec(osg::Vec3d(0, 0, 1) * rolled, osg::Vec3d(0, 0, 1), 1e-6);
    expectVec(osg::Vec3d(0, 1, 0) * rolled, osg::Vec3d(-1, 0, 0), 1e-6);
}

TEST(MatrixUtilsTest, MatrixParts)
{
    const osg::Quat rotation(0.7, osg::Vec3d(1, 1, 0));
    osg::Matrixd m = osg::Matrixd::scale(2, 3, 4) * osg::Matrixd::rotate(rotation) * osg::Matrixd::translate(5, 6, 7);
    expectSameRotation(MatrixUtils::getQuat(m), rotation);
    expectVec(MatrixUtils::getScale(m), osg::Vec3d(2, 3, 4));
    osg::Matrixf mf(m);
    expectSameRotation(MatrixUtils::getQuat(mf), rotation, 1e-5);

    const osg::Quat other(0.2, osg::Vec3d(0, 0, 1));
    MatrixUtils::setRotation(m, other);
    expectSameRotation(MatrixUtils::getQuat(m), other);
    expectVec(MatrixUtils::getScale(m), osg::Vec3d(2, 3, 4));
    expectVec(m.getTrans(), osg::Vec3d(5, 6, 7));

    MatrixUtils::setScale(m, osg::Vec3d(1, 1, 1));
    expectMatrix(m, osg::Matrixd::rotate(other) * osg::Matrixd::translate(5, 6, 7));
}

TEST(MatrixUtilsTest, IntersectPlaneAndSnap)
{
    expectVec(MatrixUtils::intersectPlane(0, 1, 0, -2, {0, 0, 0}, {0, 10, 0}), osg::Vec3d(0, 2, 0));
    // Beyond the segment: the infinite line counts.
    expectVec(MatrixUtils::intersectPlane(0, 1, 0, -20, {1, 0, 0}, {1, 10, 0}), osg::Vec3d(1, 20, 0));
    // Parallel: the start.
    expectVec(MatrixUtils::intersectPlane(0, 1, 0, -2, {3, 0, 0}, {9, 0, 0}), osg::Vec3d(3, 0, 0));

    struct Case { double value, increment, threshold, expected; };
    const Case cases[] = {
        {7, 5, -1, 5},      {-7.5, 5, -1, -10}, {7, 5, 1, 7},  {7.5, 5, -1, 10},
        {-7, 5, -1, -5},    {7, 0, -1, 7},      {7, -2, -1, 7}, {7, 5, 2, 5},
        {6.9, 5, 0, 6.9},   {10, 5, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MatrixUtils::snap(c.value, c.increment, c.threshold), c.expected)
            << c.value << " by " << c.increment << " within " << c.threshold;
}

TEST(MatrixUtilsTest, FieldsOfView)
{
    const osg::Matrixd perspective = osg::Matrixd::perspective(60.0, 1.5, 1.0, 100.0);
    EXPECT_NEAR(MatrixUtils::getVerticalFOV(perspective), 60.0, 1e-9);
    EXPECT_NEAR(MatrixUtils::getHorizontalFOV(perspective),
                2.0 * osg::RadiansToDegrees(std::atan(std::tan(osg::DegreesToRadians(30.0)) * 1.5)), 1e-9);
    const osg::Matrixd ortho = osg::Matrixd::ortho(-2, 2, -1, 1, 1, 10);
    EXPECT_EQ(MatrixUtils::getVerticalFOV(ortho), 0.0);
    EXPECT_EQ(MatrixUtils::getHorizontalFOV(ortho), 0.0);

    const double t30 = std::tan(osg::DegreesToRadians(30.0));
    struct Case { const char* rule; double vertical, diagonal, aspect, expected; };
    const Case cases[] = {
        {"vertical and aspect", 60, 90, 2, 2 * osg::RadiansToDegrees(std::atan(t30 * 2))},
        {"diagonal and aspect", 0, 60, 2, 2 * osg::RadiansToDegrees(std::atan(t30 * 2 / std::sqrt(5.0)))},
        {"vertical and diagonal", 60, 90, 0,
         2 * osg::RadiansToDegrees(std::atan(std::sqrt(4.0 - 4 * t30 * t30) / 2))},
        {"aspect alone", 0, 0, 1.5, 0},
        {"nothing", -1, -1, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MatrixUtils::horizontalFOV(c.vertical, c.diagonal, c.aspect), c.expected, 1e-9) << c.rule;

    EXPECT_NEAR(MatrixUtils::getAspectRatio(perspective), 1.5, 1e-9);
    EXPECT_NEAR(MatrixUtils::getAspectRatio(ortho), 2.0, 1e-9);
    osg::Matrixd neither(perspective);
    neither(3, 3) = 5.0;
    EXPECT_EQ(MatrixUtils::getAspectRatio(neither), 1.0);

    double zNear = -1, zFar = -1;
    EXPECT_TRUE(MatrixUtils::getNearFar(perspective, zNear, zFar));
    EXPECT_NEAR(zNear, 1.0, 1e-9);
    EXPECT_NEAR(zFar, 100.0, 1e-6);
    EXPECT_FALSE(MatrixUtils::getNearFar(neither, zNear, zFar));
    EXPECT_EQ(zNear, 0.0);
    EXPECT_EQ(zFar, 1.0);
}

TEST(MatrixUtilsTest, ClampProjection)
{
    struct Case { const char* what; osg::Matrixd projection; };
    const Case cases[] = {
        {"perspective", osg::Matrixd::perspective(45.0, 1.25, 0.5, 50.0)},
        {"orthographic", osg::Matrixd::ortho(-3, 3, -2, 2, 0.5, 50.0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        osg::Matrixd m = c.projection;
        EXPECT_FALSE(MatrixUtils::clampProjection(m, 10.0, 9.0));
        EXPECT_EQ(m, c.projection);

        double zNear, zFar;
        ASSERT_TRUE(MatrixUtils::clampProjection(m, 2.0, 30.0));
        ASSERT_TRUE(MatrixUtils::getNearFar(m, zNear, zFar));
        EXPECT_NEAR(zNear, 2.0, 1e-6);
        EXPECT_NEAR(zFar, 30.0, 1e-4);
        EXPECT_NEAR(MatrixUtils::getAspectRatio(m), MatrixUtils::getAspectRatio(c.projection), 1e-9);

        m = c.projection;
        ASSERT_TRUE(MatrixUtils::clampProjection(m, 5.0, 5.0));
        ASSERT_TRUE(MatrixUtils::getNearFar(m, zNear, zFar));
        EXPECT_NEAR(zFar - zNear, 2e-6, 1e-9);
        EXPECT_NEAR((zFar + zNear) / 2.0, 5.0, 1e-9);

        // Within the tolerance of 1e-6 a reversed range still counts as empty.
        m = c.projection;
        EXPECT_TRUE(MatrixUtils::clampProjection(m, 5.0, 5.0 - 5e-7));
    }
}

TEST(MatrixUtilsTest, ProjectionCropper)
{
    osg::ref_ptr<MatrixUtils::ProjectionCropper> cropper = new MatrixUtils::ProjectionCropper;
    osg::Matrixd result;
    const osg::Matrixd frustum = osg::Matrixd::frustum(-2, 2, -1, 1, 1, 10);
    expectMatrix(cropper->crop(result, frustum), frustum);

    cropper->setCrop(0.5, 1.0, 0.0, 0.5);
    expectMatrix(cropper->crop(result, frustum), osg::Matrixd::frustum(0, 2, -1, 0, 1, 10));
    expectMatrix(cropper->crop(result, osg::Matrixd::ortho(-2, 2, -1, 1, 1, 10)),
                 osg::Matrixd::ortho(0, 2, -1, 0, 1, 10));
    osg::Matrixd neither = osg::Matrixd::translate(1, 2, 3);
    neither(3, 3) = 2.0;
    EXPECT_EQ(cropper->crop(result, neither), neither);
}

TEST(MatrixUtilsTest, TransformMatrices)
{
    const osg::Matrixd m = osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::rotate(0.5, osg::Vec3d(0, 1, 0)) *
                           osg::Matrixd::translate(1, 2, 3);

    osg::ref_ptr<osg::MatrixTransform> matrixTransform = new osg::MatrixTransform;
    MatrixUtils::setTransformMatrix(*matrixTransform, m);
    expectMatrix(MatrixUtils::getTransformMatrix(*matrixTransform), m);

    osg::ref_ptr<osg::PositionAttitudeTransform> pat = new osg::PositionAttitudeTransform;
    MatrixUtils::setTransformMatrix(*pat, m);
    expectMatrix(MatrixUtils::getTransformMatrix(*pat), m);

    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    MatrixUtils::setTransformMatrix(*camera, m);
    expectMatrix(camera->getViewMatrix(), osg::Matrixd::inverse(m));
    expectMatrix(MatrixUtils::getTransformMatrix(*camera), m);
}

// root(scene data) -> outer (translate 10,0,0) -> inner (scale 2) -> leaf
struct WorldGraph
{
    WorldGraph()
    {
        root = new osg::Group;
        outer = new osg::MatrixTransform(osg::Matrixd::translate(10, 0, 0));
        inner = new osg::MatrixTransform(osg::Matrixd::scale(2, 2, 2));
        leaf = new osg::Group;
        above = new osg::MatrixTransform(osg::Matrixd::translate(0, 100, 0));
        above->addChild(root);
        root->addChild(outer);
        outer->addChild(inner);
        inner->addChild(leaf);
    }
    osg::ref_ptr<osg::MatrixTransform> above;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::MatrixTransform> outer, inner;
    osg::ref_ptr<osg::Group> leaf;
};

TEST(MatrixUtilsTest, WorldMatrixStopsAtSceneRoots)
{
    struct Case { const char* what; osg::Referenced* rootData; bool stops; };
    const Case cases[] = {
        {"plain group", nullptr, false},
        {"scene root", new QuvSceneData(3), true},
        {"GUI canvas root", new QuvGUICanvasData(4, nullptr), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldGraph g;
        g.root->setUserData(c.rootData);
        const osg::Matrixd below = osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(10, 0, 0);
        const osg::Matrixd expected = c.stops ? below : below * osg::Matrixd::translate(0, 100, 0);
        expectMatrix(MatrixUtils::getWorldMatrix(g.inner.get()), expected);
        expectMatrix(MatrixUtils::getWorldMatrix(g.leaf.get()), expected);
        expectMatrix(MatrixUtils::getParentWorldMatrix(g.inner.get()),
                     c.stops ? osg::Matrixd::translate(10, 0, 0)
                             : osg::Matrixd::translate(10, 0, 0) * osg::Matrixd::translate(0, 100, 0));
    }
}

TEST(MatrixUtilsTest, WorldMatrixStopsAtAbsoluteTransformAndCamera)
{
    WorldGraph g;
    g.outer->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    expectMatrix(MatrixUtils::getWorldMatrix(g.leaf.get()),
                 osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(10, 0, 0));

    WorldGraph h;
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setViewMatrix(osg::Matrixd::translate(0, 0, -50));
    camera->addChild(h.above);
    expectMatrix(MatrixUtils::getWorldMatrix(h.leaf.get()),
                 osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(10, 100, 0));

    // A node path is walked from its end, each node alone.
    osg::NodePath path = {h.above.get(), h.root.get(), h.outer.get(), h.inner.get(), h.leaf.get()};
    expectMatrix(MatrixUtils::getNodePathMatrix(path),
                 osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(10, 100, 0));
    h.root->setUserData(new QuvSceneData(1));
    expectMatrix(MatrixUtils::getNodePathMatrix(path), osg::Matrixd::scale(2, 2, 2) * osg::Matrixd::translate(10, 0, 0));
}

// model -> a (translate 1,0,0, "a") -> b (translate 0,2,0, "twice") -> geode "g" (drawable "d")
//       -> c ("twice", translate 0,0,3)
struct ChildGraph
{
    ChildGraph()
    {
        model = new osg::MatrixTransform(osg::Matrixd::translate(100, 0, 0));
        a = new osg::MatrixTransform(osg::Matrixd::translate(1, 0, 0));
        a->setName("a");
        b = new osg::MatrixTransform(osg::Matrixd::translate(0, 2, 0));
        b->setName("twice");
        geode = new osg::Geode;
        geode->setName("g");
        osg::ref_ptr<osg::Geometry> drawable = new osg::Geometry;
        drawable->setName("d");
        geode->addDrawable(drawable);
        c = new osg::MatrixTransform(osg::Matrixd::translate(0, 0, 3));
        c->setName("twice");
        model->addChild(a);
        a->addChild(b);
        b->addChild(geode);
        model->addChild(c);
    }
    osg::ref_ptr<osg::MatrixTransform> model, a, b, c;
    osg::ref_ptr<osg::Geode> geode;
};

TEST(MatrixUtilsTest, GetChildMatrix)
{
    ChildGraph g;
    quvtest::NotifyCapture capture(osg::WARN);
    struct Case { const char* name; bool localOnly; osg::Matrixd expected; };
    const Case cases[] = {
        {"twice", false, osg::Matrixd::translate(0, 2, 0) * osg::Matrixd::translate(1, 0, 0) *
                             osg::Matrixd::translate(100, 0, 0)},
        {"twice", true, osg::Matrixd::translate(0, 2, 0)},
        {"a", true, osg::Matrixd::translate(1, 0, 0)},
        {"g", false, osg::Matrixd::translate(1, 2, 0) * osg::Matrixd::translate(100, 0, 0)},
        {"d", false, osg::Matrixd::translate(101, 2, 0)},
        {"g", true, osg::Matrixd()},
    };
    for (const Case& c : cases)
        expectMatrix(MatrixUtils::getChildMatrix(g.model.get(), c.name, c.localOnly), c.expected);
    EXPECT_TRUE(capture.lines().empty());

    expectMatrix(MatrixUtils::getChildMatrix(g.model.get(), "missing", false), osg::Matrixd());
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"** WARNING: Could not find subchild with name: 'missing'"});
}

TEST(MatrixUtilsTest, SetChildMatrix)
{
    const osg::Matrixd M = osg::Matrixd::translate(5, 0, 0);
    const osg::Matrixd S = osg::Matrixd::translate(0, 0, 7);
    // The transforms above "twice", the model included, then the start matrix.
    const osg::Matrixd A = osg::Matrixd::translate(1, 0, 0) * osg::Matrixd::translate(100, 0, 0) * S;
    const osg::Matrixd L = osg::Matrixd::translate(0, 2, 0);
    struct Case { int mode; osg::Matrixd expected; };
    const Case cases[] = {
        {0, M * osg::Matrixd::inverse(A)}, {1, L * A * M}, {2, M}, {3, M * L},
        {4, M * osg::Matrixd::inverse(A)}, {5, L * A * M}, {9, M * osg::Matrixd::inverse(A)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ChildGraph g;
        MatrixUtils::setChildMatrix(g.model.get(), "twice", c.mode, M, S);
        expectMatrix(g.b->getMatrix(), c.expected);
        expectMatrix(g.c->getMatrix(), osg::Matrixd::translate(0, 0, 3));
    }

    ChildGraph g;
    quvtest::NotifyCapture capture(osg::WARN);
    MatrixUtils::setChildMatrix(g.model.get(), "g", 0, M, S);
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"** WARNING: Could not find subchild transform with name: 'g'"});
}

// A linkable with all channels that records what it was given.
class ChannelLinkable : public quv::Linkable
{
public:
    int getLinkableType() const override { return 7; }
    int getSourceType() const override { return source; }
    int getDestType() const override { return dest; }
    bool getPosition(float* out, int) override { return copy(position, out, 3); }
    bool getOrientation(float* out, int) override { return copy(orientation, out, 4); }
    bool getScale(float* out, int) override { return copy(scale, out, 3); }
    void setPosition(float x, float y, float z, int mode) override { set(position, {x, y, z}, 1, mode); }
    void setOrientation(float x, float y, float z, float w, int mode) override
    {
        set(orientation, {x, y, z, w}, 2, mode);
    }
    void setScale(float x, float y, float z, int mode) override { set(scale, {x, y, z}, 4, mode); }

    int source = 7, dest = 7, written = 0, lastMode = -1;
    float position[3] = {1, 2, 3};
    float orientation[4] = {0, 0.70710678f, 0, 0.70710678f};
    float scale[3] = {2, 2, 2};

private:
    static bool copy(const float* from, float* to, int n)
    {
        std::copy(from, from + n, to);
        return true;
    }
    void set(float* to, std::initializer_list<float> v, int bit, int mode)
    {
        std::copy(v.begin(), v.end(), to);
        written |= bit;
        lastMode = mode;
    }
};

class WholeMatrixLinkable : public ChannelLinkable, public QuvMatrixLinkable
{
public:
    bool getMatrix(float* out, int) override
    {
        if (!gives)
            return false;
        std::copy(matrix.ptr(), matrix.ptr() + 16, out);
        return true;
    }
    bool setMatrix(const float* m, int) override
    {
        if (!takes)
            return false;
        matrix.set(m);
        return true;
    }
    bool gives = true, takes = true;
    osg::Matrixf matrix = osg::Matrixf::scale(3, 3, 3) * osg::Matrixf::translate(7, 8, 9);
};

osg::Matrixd readLinkable(quv::Linkable* linkable, int mask)
{
    float out[16];
    MatrixUtils::getLinkableMatrix(linkable, out, mask, 0);
    return osg::Matrixd(osg::Matrixf(out));
}

TEST(MatrixUtilsTest, LinkableMatrices)
{
    osg::ref_ptr<ChannelLinkable> channels = new ChannelLinkable;
    const osg::Matrixd rotation = osg::Matrixd::rotate(osg::Quat(0, 0.70710678, 0, 0.70710678));
    expectMatrix(readLinkable(channels.get(), 7),
                 osg::Matrixd::scale(2, 2, 2) * rotation * osg::Matrixd::translate(1, 2, 3), 1e-6);
    expectMatrix(readLinkable(channels.get(), 1), osg::Matrixd::translate(1, 2, 3));
    channels->source = 1;
    expectMatrix(readLinkable(channels.get(), 7), osg::Matrixd::translate(1, 2, 3));
    expectMatrix(readLinkable(nullptr, 7), osg::Matrixd());

    osg::ref_ptr<WholeMatrixLinkable> whole = new WholeMatrixLinkable;
    expectMatrix(readLinkable(whole.get(), 7), osg::Matrixd(whole->matrix));
    expectMatrix(readLinkable(whole.get(), 1), osg::Matrixd::translate(7, 8, 9));
    expectMatrix(readLinkable(whole.get(), 4), osg::Matrixd::scale(3, 3, 3));
    whole->gives = false;
    expectMatrix(readLinkable(whole.get(), 1), osg::Matrixd::translate(1, 2, 3));

    const osg::Matrixf target = osg::Matrixf::scale(5, 5, 5) * osg::Matrixf::translate(-1, -2, -3);
    MatrixUtils::setLinkableMatrix(whole.get(), target.ptr(), 7, 4);
    EXPECT_EQ(whole->matrix, target);
    EXPECT_EQ(whole->written, 0);

    whole->takes = false;
    whole->dest = 5;
    MatrixUtils::setLinkableMatrix(whole.get(), target.ptr(), 7, 4);
    EXPECT_EQ(whole->written, 5);
    EXPECT_EQ(whole->lastMode, 4);
    EXPECT_FLOAT_EQ(whole->scale[0], 5.0f);
    EXPECT_FLOAT_EQ(whole->position[2], -3.0f);

    // A matrix linkable asked for some channels only is written channel by channel.
    osg::ref_ptr<WholeMatrixLinkable> partial = new WholeMatrixLinkable;
    MatrixUtils::setLinkableMatrix(partial.get(), target.ptr(), 1, 0);
    EXPECT_EQ(partial->written, 1);
    EXPECT_EQ(partial->matrix, (osg::Matrixf::scale(3, 3, 3) * osg::Matrixf::translate(7, 8, 9)));
}

} // namespace
