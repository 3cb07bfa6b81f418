#include "scene/QuvTransform.h"

#include "core/MatrixUtils.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include <gtest/gtest.h>

namespace {

const double kEps = 1e-5;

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

void expectSameRotation(const osg::Quat& actual, const osg::Quat& expected, double eps = kEps)
{
    double sign = actual.asVec4() * expected.asVec4() < 0.0 ? -1.0 : 1.0;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], eps) << "component " << i;
}

osg::ref_ptr<osg::Geode> makeBox(const osg::Vec3& centre = osg::Vec3())
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(centre, 1.0f)));
    return geode;
}

TEST(QuvTransformTest, DefaultsAndComposition)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    EXPECT_EQ(t->getPosition(0), osg::Vec3f());
    EXPECT_EQ(t->getScale(0), osg::Vec3f(1, 1, 1));
    EXPECT_EQ(t->getRotation(0), osg::Quat());
    EXPECT_TRUE(t->getMatrix(0).isIdentity());
    EXPECT_TRUE(t->getTraverseChildren());
    EXPECT_EQ(t->getBillboardMode(), 0);
    EXPECT_FALSE(t->getAutoScale());
    EXPECT_EQ(t->getReferenceMode(), 0);
    EXPECT_STREQ(t->libraryName(), "quv");
    EXPECT_STREQ(t->className(), "QuvTransform");

    // A point is moved by -centre, scaled, rotated, then moved by translation + centre.
    const osg::Vec3d c(1, 2, 3), s(2, 3, 4), tr(10, 20, 30);
    const osg::Quat r(0.8, osg::Vec3d(1, 2, 0.5));
    t->setCenter(c.x(), c.y(), c.z());
    t->setScale(s.x(), s.y(), s.z(), 0);
    t->setRotation(r, 0);
    t->setPosition(tr.x(), tr.y(), tr.z(), 0);
    const osg::Vec3d p(0.5, -1, 2);
    osg::Vec3d expected = p - c;
    expected = osg::Vec3d(expected.x() * s.x(), expected.y() * s.y(), expected.z() * s.z());
    expected = r * expected;
    expected += tr + c;
    expectVec(p * t->getMatrix(0), expected);
    expectVec(p * t->getMatrix(1), expected);
    // The centre stays in place under rotation and scale.
    expectVec(c * t->getMatrix(0), c + tr);
}

// parent: rotate 90 degrees about +Z, then translate (10, 0, 0); child under it.
struct ParentedTransform
{
    ParentedTransform()
    {
        parentRotation = osg::Quat(osg::PI_2, osg::Vec3d(0, 0, 1));
        parent = new osg::MatrixTransform(osg::Matrixd::rotate(parentRotation) * osg::Matrixd::translate(10, 0, 0));
        child = new QuvTransform;
        parent->addChild(child);
    }
    osg::Quat parentRotation;
    osg::ref_ptr<osg::MatrixTransform> parent;
    osg::ref_ptr<QuvTransform> child;
};

TEST(QuvTransformTest, PositionModes)
{
    const osg::Quat ownRotation(osg::PI_2, osg::Vec3d(0, 1, 0)); // local +x becomes parent -z
    struct Case { int mode; osg::Vec3d start, move, expectedLocal; };
    const Case cases[] = {
        {0, {1, 1, 1}, {2, 3, 4}, {2, 3, 4}},
        {1, {1, 1, 1}, {2, 3, 4}, {3, 4, 5}},
        {2, {1, 1, 1}, {1, 0, 0}, {1, 1, 0}},
        {3, {1, 1, 1}, {1, 0, 0}, {1, 1, 0}},
        // World (12, 3, 0) is local (3, -2, 0) under the parent.
        {4, {1, 1, 1}, {12, 3, 0}, {3, -2, 0}},
        // World position of (1, 1, 1) is (9, 1, 1); moved by (1, 0, 0) in the world.
        {5, {1, 1, 1}, {1, 0, 0}, {1, 0, 1}},
        {6, {1, 1, 1}, {2, 3, 4}, {1, 1, 1}},
        {-1, {1, 1, 1}, {2, 3, 4}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ParentedTransform g;
        g.child->setRotation(ownRotation, 0);
        g.child->setPosition(c.start.x(), c.start.y(), c.start.z(), 0);
        g.child->setPosition(c.move.x(), c.move.y(), c.move.z(), c.mode);
        expectVec(g.child->getPosition(0), c.expectedLocal);
        expectVec(g.child->getPosition(4), c.expectedLocal * g.parent->getMatrix());
    }

    // Mode 4 with a centre: the world position given is where the centre's
    // rotation leaves the origin.
    ParentedTransform g;
    g.child->setCenter(1, 0, 0);
    g.child->setRotation(osg::Quat(osg::PI, osg::Vec3d(0, 0, 1)), 0);
    g.child->setPosition(12, 3, 0, 4);
    expectVec(osg::Vec3d(0, 0, 0) * g.child->getMatrix(4), osg::Vec3d(12, 3, 0));
}

TEST(QuvTransformTest, RotationModes)
{
    const osg::Quat start(0.3, osg::Vec3d(1, 0, 0));
    const osg::Quat q(0.5, osg::Vec3d(0, 1, 0));
    ParentedTransform probe;
    struct Case { int mode; osg::Quat expected; };
    const Case cases[] = {
        {0, q},
        {1, start * q},
        {2, q * start},
        {3, q * start},
        {4, q * probe.parentRotation.inverse()},
        {5, (start * probe.parentRotation * q) * probe.parentRotation.inverse()},
        {7, start},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ParentedTransform g;
        g.child->setRotation(start, 0);
        // An unnormalised quaternion is normalised first.
        g.child->setRotation(q.x() * 3, q.y() * 3, q.z() * 3, q.w() * 3, c.mode);
        expectSameRotation(g.child->getRotation(0), c.expected);
    }

    ParentedTransform g;
    g.child->setRotation(q, 4);
    expectSameRotation(g.child->getRotation(4), q);
    expectSameRotation(g.child->getRotation(5), q);
}

TEST(QuvTransformTest, ScaleModes)
{
    const osg::Quat quarter(osg::PI_2, osg::Vec3d(0, 0, 1));
    struct Case { int mode; osg::Vec3d expected; };
    const Case cases[] = {
        {0, {2, 3, 4}},
        // Applied after the rotation: parent x scales the node's y.
        {1, {3, 2, 4}},
        {2, {2, 3, 4}},
        {3, {2, 3, 4}},
        {4, {1, 1, 1}},
        {5, {1, 1, 1}},
        {8, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ParentedTransform g;
        g.child->setRotation(quarter, 0);
        g.child->setScale(2, 3, 4, c.mode);
        expectVec(g.child->getScale(0), c.expected);
    }

    ParentedTransform g;
    g.child->setScale(2, 2, 2, 0);
    expectVec(g.child->getScale(4), osg::Vec3d(2, 2, 2));
}

TEST(QuvTransformTest, ScaleInWorldModeOnlyMarksPending)
{
    // A sheared matrix is kept exactly until something recomposes it.
    osg::Matrixd sheared = osg::Matrixd::scale(1, 2, 1) * osg::Matrixd::rotate(0.4, osg::Vec3d(0, 0, 1)) *
                           osg::Matrixd::scale(3, 1, 1) * osg::Matrixd::translate(1, 2, 3);
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->setMatrix(sheared, 0);
    EXPECT_EQ(t->getMatrix(0), sheared);
    const osg::Vec3f scale = t->getScale(0);
    t->setScale(5, 5, 5, 4);
    EXPECT_EQ(t->getScale(0), scale);
    EXPECT_NE(t->getMatrix(0), sheared);
    expectMatrix(t->getMatrix(0), osg::Matrixd::scale(osg::Vec3d(scale)) * osg::Matrixd::rotate(t->getRotation(0)) *
                                      osg::Matrixd::translate(osg::Vec3d(t->getPosition(0))));
}

TEST(QuvTransformTest, NeutralValuesInLocalModes)
{
    ParentedTransform g;
    g.child->setPosition(1, 2, 3, 0);
    g.child->setScale(2, 2, 2, 0);
    g.child->setRotation(osg::Quat(0.3, osg::Vec3d(1, 0, 0)), 0);
    for (int mode : {2, 3, -1, 6})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        EXPECT_EQ(g.child->getPosition(mode), osg::Vec3f());
        EXPECT_EQ(g.child->getRotation(mode), osg::Quat());
        EXPECT_EQ(g.child->getScale(mode), osg::Vec3f(1, 1, 1));
        EXPECT_TRUE(g.child->getMatrix(mode).isIdentity());
    }
}

TEST(QuvTransformTest, MatrixModes)
{
    const osg::Matrixd start = osg::Matrixd::translate(1, 0, 0);
    const osg::Matrixd m = osg::Matrixd::rotate(0.5, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(0, 2, 0);
    ParentedTransform probe;
    const osg::Matrixd parent = probe.parent->getMatrix();
    struct Case { int mode; osg::Matrixd expectedLocal; };
    const Case cases[] = {
        {0, m}, {1, start * m}, {2, m * start}, {3, m * start},
        {4, m * osg::Matrixd::inverse(parent)},
        {5, start * parent * m * osg::Matrixd::inverse(parent)},
        {9, start},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        ParentedTransform g;
        g.child->setMatrix(start, 0);
        g.child->setCenter(4, 5, 6);
        g.child->setMatrix(m, c.mode);
        expectMatrix(g.child->getMatrix(0), c.expectedLocal);
        EXPECT_EQ(g.child->getCenterValue(), osg::Vec3f());
    }

    // Exact in the parent frame; the components follow the matrix.
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->setCenter(1, 1, 1);
    t->setMatrix(m, 0);
    EXPECT_EQ(t->getMatrix(0), m);
    EXPECT_EQ(t->getCenterValue(), osg::Vec3f());
    expectVec(t->getPosition(0), osg::Vec3d(0, 2, 0));
    expectSameRotation(t->getRotation(0), osg::Quat(0.5, osg::Vec3d(0, 0, 1)));
    // A component setter recomposes from the components.
    t->setPosition(0, 3, 0, 0);
    expectMatrix(t->getMatrix(0), osg::Matrixd::rotate(0.5, osg::Vec3d(0, 0, 1)) * osg::Matrixd::translate(0, 3, 0));

    // A mode outside 0-5 keeps the stored matrix but still re-derives the
    // components from it and zeroes the centre.
    t->setCenter(2, 2, 2);
    t->setMatrix(osg::Matrixd::translate(50, 50, 50), 12);
    EXPECT_EQ(t->getCenterValue(), osg::Vec3f());

    ParentedTransform g;
    g.child->setMatrix(m, 4);
    expectMatrix(g.child->getMatrix(4), m);
}

TEST(QuvTransformTest, ResetKeepsSceneGraphFrame)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    t->setReferenceFrame(3);
    t->setPosition(1, 2, 3, 0);
    t->setBillboardMode(2);
    t->setAutoScale(true);
    t->setTraverseChildren(false);
    t->setCenter(1, 1, 1);
    t->reset();
    EXPECT_EQ(t->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_EQ(t->getReferenceMode(), 0);
    EXPECT_EQ(t->getBillboardMode(), 0);
    EXPECT_FALSE(t->getAutoScale());
    EXPECT_TRUE(t->getTraverseChildren());
    EXPECT_EQ(t->getPosition(0), osg::Vec3f());
    EXPECT_EQ(t->getCenterValue(), osg::Vec3f());
    EXPECT_TRUE(t->getMatrix(0).isIdentity());
}

// Records how the cull-type visitor met the transform and what it reached.
class CullTypeRecorder : public osg::NodeVisitor
{
public:
    explicit CullTypeRecorder(TraversalMode mode) : osg::NodeVisitor(CULL_VISITOR, mode) {}
    void apply(osg::Transform& transform) override
    {
        ++transforms;
        traverse(transform);
    }
    void apply(osg::Group& group) override
    {
        ++groups;
        traverse(group);
    }
    void apply(osg::Geode&) override { ++geodes; }
    int transforms = 0, groups = 0, geodes = 0;
};

class PlainRecorder : public osg::NodeVisitor
{
public:
    explicit PlainRecorder(TraversalMode mode) : osg::NodeVisitor(mode) {}
    void apply(osg::Geode&) override { ++geodes; }
    int geodes = 0;
};

TEST(QuvTransformTest, IdentityIsCulledAsGroup)
{
    struct Case { const char* what; void (*change)(QuvTransform&); int transforms, groups; };
    const Case cases[] = {
        {"identity", [](QuvTransform&) {}, 0, 1},
        {"moved", [](QuvTransform& t) { t.setPosition(1, 0, 0, 0); }, 1, 0},
        {"moved back", [](QuvTransform& t) { t.setPosition(1, 0, 0, 0); t.setPosition(0, 0, 0, 0); t.getMatrix(0); }, 0, 1},
        {"billboard", [](QuvTransform& t) { t.setBillboardMode(1); t.getMatrix(0); }, 1, 0},
        {"absolute frame", [](QuvTransform& t) { t.setReferenceFrame(osg::Transform::ABSOLUTE_RF); }, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<QuvTransform> t = new QuvTransform;
        t->addChild(makeBox());
        c.change(*t);
        CullTypeRecorder recorder(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
        t->accept(recorder);
        EXPECT_EQ(recorder.transforms, c.transforms);
        EXPECT_EQ(recorder.groups, c.groups);
        EXPECT_EQ(recorder.geodes, 1);
    }
}

TEST(QuvTransformTest, TraverseChildrenOff)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->addChild(makeBox());
    EXPECT_TRUE(t->getBound().valid());
    t->setTraverseChildren(false);
    EXPECT_EQ(t->getBound().radius(), -1.0f);
    EXPECT_EQ(t->getBound().center(), osg::Vec3());

    PlainRecorder active(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
    t->accept(active);
    EXPECT_EQ(active.geodes, 0);
    CullTypeRecorder cull(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
    t->accept(cull);
    EXPECT_EQ(cull.geodes + cull.groups + cull.transforms, 0);
    active.geodes = 0;
    t->traverse(active);
    EXPECT_EQ(active.geodes, 0);

    PlainRecorder all(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    t->accept(all);
    EXPECT_EQ(all.geodes, 1);

    t->setTraverseChildren(true);
    EXPECT_TRUE(t->getBound().valid());
}

TEST(QuvTransformTest, BillboardBoundCentredOnTranslation)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->addChild(makeBox(osg::Vec3(3, 0, 0)));
    t->setPosition(0, 10, 0, 0);
    const osg::BoundingSphere plain = t->getBound();
    t->setBillboardMode(QuvTransform::YAXIS_BILLBOARD);
    const osg::BoundingSphere billboard = t->getBound();
    expectVec(billboard.center(), osg::Vec3d(0, 10, 0));
    EXPECT_NEAR(billboard.radius(), plain.radius() + (plain.center() - osg::Vec3(0, 10, 0)).length(), 1e-4);

    osg::ref_ptr<QuvTransform> empty = new QuvTransform;
    empty->setBillboardMode(1);
    empty->setPosition(0, 10, 0, 0);
    EXPECT_FALSE(empty->getBound().valid());
}

TEST(QuvTransformTest, AttachedCamera)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    t->setCamera(camera.get());
    t->matrixChanged();
    t->setPosition(1, 2, 3, 0);
    expectMatrix(camera->getViewMatrix(), osg::Matrixd::translate(-1, -2, -3));
    osg::Matrixd m = osg::Matrixd::translate(7, 7, 7);
    t->computeLocalToWorldMatrix(m, nullptr);
    expectMatrix(m, osg::Matrixd::translate(7, 7, 7));
    t->setMatrix(osg::Matrixd::translate(0, 0, 5), 0);
    expectMatrix(camera->getViewMatrix(), osg::Matrixd::translate(0, 0, -5));
    t->reset();
    EXPECT_TRUE(camera->getViewMatrix().isIdentity());
}

TEST(QuvTransformTest, CopyStartsWithoutObserversOrCamera)
{
    class Observer : public QuvTransform::Observer
    {
    } observer;
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->addObserver(&observer);
    t->setCamera(new osg::Camera);
    t->setPosition(1, 2, 3, 0);
    t->setBillboardMode(2);
    t->setReferenceFrame(4);
    t->setTraverseChildren(false);
    t->addChild(makeBox());
    osg::ref_ptr<QuvTransform> copy = static_cast<QuvTransform*>(t->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_TRUE(copy->getObservers().empty());
    EXPECT_EQ(copy->getCamera(), nullptr);
    EXPECT_EQ(copy->getPosition(0), osg::Vec3f(1, 2, 3));
    EXPECT_EQ(copy->getBillboardMode(), 2);
    EXPECT_EQ(copy->getReferenceMode(), 4);
    EXPECT_FALSE(copy->getTraverseChildren());
    EXPECT_EQ(copy->getNumChildren(), 1u);
    expectMatrix(copy->getMatrix(0), osg::Matrixd::translate(1, 2, 3));
    EXPECT_TRUE(copy->isSameKindAs(t.get()));
    osg::ref_ptr<osg::MatrixTransform> other = new osg::MatrixTransform;
    EXPECT_FALSE(copy->isSameKindAs(other.get()));
    t->removeObserver(&observer);
}

// A cull visitor whose current render stage has the given initial view.
struct CullSetup
{
    explicit CullSetup(const osg::Matrixd* initialView)
    {
        cv = new osgUtil::CullVisitor;
        stage = new osgUtil::RenderStage;
        if (initialView)
            stage->setInitialViewMatrix(new osg::RefMatrix(*initialView));
        cv->setRenderStage(stage.get());
    }
    osg::ref_ptr<osgUtil::CullVisitor> cv;
    osg::ref_ptr<osgUtil::RenderStage> stage;
};

TEST(QuvTransformTest, ReferenceModes)
{
    const osg::Matrixd view = osg::Matrixd::rotate(0.4, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(3, 4, 5);
    const osg::Matrixd local = osg::Matrixd::translate(1, 0, 0);
    osg::Matrixd rotationOnly = view;
    rotationOnly.setTrans(0, 0, 0);
    // Without a mono view the root stage has no camera: the mono view is the
    // identity, so mode 4 keeps the view's translation.
    struct Case { int mode; osg::Matrixd expected; };
    const Case cases[] = {
        {0, local}, {1, local * view}, {2, local * view}, {3, local * rotationOnly}, {4, local * view}, {7, local},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        osg::ref_ptr<QuvTransform> t = new QuvTransform;
        t->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
        t->setReferenceFrame(c.mode);
        t->setPosition(1, 0, 0, 0);
        CullSetup setup(&view);
        osg::Matrixd m = osg::Matrixd::translate(99, 99, 99);
        ASSERT_TRUE(t->computeLocalToWorldMatrix(m, setup.cv.get()));
        expectMatrix(m, c.expected);

        // Outside the cull traversal, and in a stage without an initial view,
        // an absolute transform is its local matrix alone.
        m = osg::Matrixd::translate(99, 99, 99);
        t->computeLocalToWorldMatrix(m, nullptr);
        expectMatrix(m, local);
        CullSetup bare(nullptr);
        m = osg::Matrixd::translate(99, 99, 99);
        t->computeLocalToWorldMatrix(m, bare.cv.get());
        expectMatrix(m, local);

        osg::Matrixd inverse = osg::Matrixd::translate(99, 99, 99);
        t->computeWorldToLocalMatrix(inverse, setup.cv.get());
        expectMatrix(inverse, osg::Matrixd::inverse(local));
    }

    // Relative frame: the reference mode is ignored.
    osg::ref_ptr<QuvTransform> relative = new QuvTransform;
    relative->setReferenceFrame(2);
    relative->setPosition(1, 0, 0, 0);
    CullSetup setup(&view);
    osg::Matrixd m = osg::Matrixd::translate(0, 5, 0);
    relative->computeLocalToWorldMatrix(m, setup.cv.get());
    expectMatrix(m, osg::Matrixd::translate(1, 5, 0));
    relative->computeWorldToLocalMatrix(m, setup.cv.get());
    expectMatrix(m, osg::Matrixd::translate(0, 5, 0));
}

TEST(QuvTransformTest, ViewBillboardCancelsCurrentRotation)
{
    osg::ref_ptr<QuvTransform> t = new QuvTransform;
    t->setBillboardMode(QuvTransform::VIEW_BILLBOARD);
    t->setPosition(1, 2, 3, 0);
    const osg::Matrixd current = osg::Matrixd::rotate(0.7, osg::Vec3d(0, 1, 0)) * osg::Matrixd::translate(0, 0, -10);
    osg::Matrixd m = current;
    t->computeLocalToWorldMatrix(m, nullptr);
    // The node's axes stay aligned with the eye's.
    expectMatrix(osg::Matrixd::rotate(m.getRotate()), osg::Matrixd());
    expectVec(osg::Vec3d(0, 0, 0) * m, osg::Vec3d(1, 2, 3) * current);
}

} // namespace
