// The cull callbacks: near/far isolation, matrix uniforms and flattened GUI bins.

#include "QuvosgTestSupport.h"

#include "render/quvosg/DisableComputeNearFarCallback.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "render/quvosg/RenderBinCallbacks.h"

#include <osg/MatrixTransform>

#include <gtest/gtest.h>

using quvtest::uniformMatrix;
using quvtest::uniformVec2;

namespace {

struct NearFarCase
{
    const char* name;
    bool isolateFarSphere;
    float expectedFar;
};

class DisableComputeNearFarTest : public quvtest::SceneViewFixture,
                                  public ::testing::WithParamInterface<NearFarCase>
{
};

TEST_P(DisableComputeNearFarTest, FarSubgraphLeavesTheWindowPlanesAlone)
{
    osg::ref_ptr<quvosg::GlobalAttributesCullCallback> uniforms = new quvosg::GlobalAttributesCullCallback(3);
    root->setCullCallback(uniforms.get());
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    osg::ref_ptr<osg::Group> far = new osg::Group;
    osg::ref_ptr<osg::Geode> farSphere = quvtest::makeSphere(osg::Vec3(0, 0, -900), 20);
    far->addChild(farSphere.get());
    if (GetParam().isolateFarSphere)
        far->setCullCallback(new quvosg::DisableComputeNearFarCallback);
    root->addChild(far.get());
    cull();

    const osg::Vec2f nearFar = uniformVec2(uniforms->getStateSet(view->getCullVisitor()), "quv_NearFarPlane");
    EXPECT_NEAR(nearFar.y(), GetParam().expectedFar, 0.05f * GetParam().expectedFar);
    // An isolated far sphere still gets tight planes of its own.
    const osgUtil::RenderLeaf* leaf = quvtest::leafOf(rootStage(), farSphere.get());
    ASSERT_NE(leaf, nullptr);
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(leaf->_projection->getFrustum(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(zFar, 920.0, 0.05 * 920.0);
    if (GetParam().isolateFarSphere)
    {
        EXPECT_NEAR(zNear, 880.0, 0.05 * 880.0);
    }
    EXPECT_EQ(view->getCullVisitor()->getComputeNearFarMode(), view->getComputeNearFarMode());
}

INSTANTIATE_TEST_SUITE_P(Table, DisableComputeNearFarTest,
                         ::testing::Values(NearFarCase{"Isolated", true, 11.0f}, NearFarCase{"Plain", false, 920.0f}),
                         [](const ::testing::TestParamInfo<NearFarCase>& info) {
                             return std::string(info.param.name);
                         });

using NearFarInheritanceTest = quvtest::SceneViewFixture;

TEST_F(NearFarInheritanceTest, DisableComputeNearFarLeavesTheVisitorInheritingTheMode)
{
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->setCullCallback(new quvosg::DisableComputeNearFarCallback);
    group->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    root->addChild(group.get());
    view->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    cull();
    view->setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_PRIMITIVES);
    cull();
    EXPECT_EQ(view->getCullVisitor()->getComputeNearFarMode(), osg::CullSettings::COMPUTE_NEAR_FAR_USING_PRIMITIVES);
}

// Runs a matrix callback as a cull of the given frame would, on a node under the transforms.
class MatrixUniformTest : public ::testing::Test
{
protected:
    MatrixUniformTest()
        : node(new osg::Group), uniform(new osg::Uniform(osg::Uniform::FLOAT_MAT4, "m")),
          callback(new quvosg::MatrixUniformUpdateCallback)
    {
        callback->addUniform(uniform.get());
    }

    void runAt(unsigned int frame, const osg::Matrixd& world)
    {
        osg::ref_ptr<osg::MatrixTransform> parent = new osg::MatrixTransform(world);
        parent->addChild(node.get());
        osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
        stamp->setFrameNumber(frame);
        osg::NodeVisitor visitor;
        visitor.setFrameStamp(stamp.get());
        visitor.pushOntoNodePath(parent.get());
        visitor.pushOntoNodePath(node.get());
        (*callback)(node.get(), &visitor);
        parent->removeChild(node.get());
    }

    osg::Matrixd value()
    {
        osg::Matrixf matrix;
        EXPECT_TRUE(uniform->get(matrix));
        return osg::Matrixd(matrix);
    }

    osg::ref_ptr<osg::Group> node;
    osg::ref_ptr<osg::Uniform> uniform;
    osg::ref_ptr<quvosg::MatrixUniformUpdateCallback> callback;
};

TEST_F(MatrixUniformTest, FirstCullOfAFrameDecides)
{
    const osg::Matrixd first = osg::Matrixd::translate(1, 2, 3);
    const osg::Matrixd second = osg::Matrixd::translate(-4, 0, 0);
    runAt(7, first);
    runAt(7, second);
    quvtest::expectMatrixNear(value(), first);
    runAt(8, second);
    quvtest::expectMatrixNear(value(), second);
}

TEST_F(MatrixUniformTest, InvertedWorldMatrixTimesOffset)
{
    const osg::Matrixd world = osg::Matrixd::rotate(0.3, osg::Vec3(0, 0, 1)) * osg::Matrixd::translate(5, 1, 2);
    const osg::Matrixd offset = osg::Matrixd::scale(0.5, 0.5, 0.5);
    callback->invert = 1;
    runAt(1, world);
    quvtest::expectMatrixNear(value(), osg::Matrixd::inverse(world));
    callback->setMatrix(offset);
    runAt(2, world);
    quvtest::expectMatrixNear(value(), osg::Matrixd::inverse(world) * offset);
}

TEST_F(MatrixUniformTest, CopyStartsAfreshWithTheSameUniforms)
{
    callback->invert = 1;
    callback->setName("quvfx.node.projector");
    runAt(3, osg::Matrixd::translate(1, 0, 0));
    osg::ref_ptr<quvosg::MatrixUniformUpdateCallback> copy =
        dynamic_cast<quvosg::MatrixUniformUpdateCallback*>(callback->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_STREQ(copy->className(), "MatrixUniformUpdateCallback");
    EXPECT_EQ(copy->getName(), "quvfx.node.projector");
    EXPECT_EQ(copy->invert, 1);
    EXPECT_EQ(copy->getUniforms().size(), 1u);
    // Frame 3 again: the copy has not computed yet, so it does.
    callback = copy;
    runAt(3, osg::Matrixd::translate(0, 9, 0));
    quvtest::expectMatrixNear(value(), osg::Matrixd::translate(0, -9, 0));
}

TEST_F(MatrixUniformTest, UniformIsAddedOnce)
{
    callback->addUniform(uniform.get());
    callback->addUniform(nullptr);
    EXPECT_EQ(callback->getUniforms().size(), 1u);
}

// A GUI canvas (bin 1) with an element in bin 5 holding an element in bin 10.
class RenderBinTest : public quvtest::SceneViewFixture
{
protected:
    RenderBinTest() : canvas(new osg::Group), outer(new osg::Group), inner(new osg::Group)
    {
        canvas->getOrCreateStateSet()->setRenderBinDetails(1, "RenderBin");
        outer->getOrCreateStateSet()->setRenderBinDetails(5, "RenderBin");
        inner->getOrCreateStateSet()->setRenderBinDetails(10, "RenderBin");
        innerSphere = quvtest::makeSphere(osg::Vec3(0, 0, -10), 1);
        inner->addChild(innerSphere.get());
        outer->addChild(quvtest::makeSphere(osg::Vec3(1, 0, -10), 1));
        outer->addChild(inner.get());
        canvas->addChild(outer.get());
        root->addChild(canvas.get());
    }

    osgUtil::RenderBin* canvasBin() { return rootStage()->getRenderBinList().at(1).get(); }

    osg::ref_ptr<osg::Group> canvas, outer, inner;
    osg::ref_ptr<osg::Geode> innerSphere;
};

TEST_F(RenderBinTest, MarkedElementBinBecomesASiblingUnderTheCanvas)
{
    canvas->setCullCallback(new quvosg::RenderBinRootCallback);
    inner->setCullCallback(new quvosg::RenderBinRootChildCallback);
    cull();
    osgUtil::RenderBin* root = canvasBin();
    EXPECT_EQ(root->getName(), "");
    ASSERT_EQ(root->getRenderBinList().count(10), 1u);
    osgUtil::RenderBin* sibling = root->getRenderBinList().at(10).get();
    EXPECT_EQ(sibling->getParent(), root);
    EXPECT_NE(quvtest::leafOf(sibling, innerSphere.get()), nullptr);
    osgUtil::RenderBin* five = root->getRenderBinList().at(5).get();
    EXPECT_TRUE(five->getRenderBinList().count(10) == 0 ||
                quvtest::leafOf(five->getRenderBinList().at(10).get(), innerSphere.get()) == nullptr);
}

TEST_F(RenderBinTest, WithoutTheCallbacksBinsNest)
{
    cull();
    osgUtil::RenderBin* five = canvasBin()->getRenderBinList().at(5).get();
    ASSERT_EQ(five->getRenderBinList().count(10), 1u);
    EXPECT_NE(quvtest::leafOf(five->getRenderBinList().at(10).get(), innerSphere.get()), nullptr);
}

TEST_F(RenderBinTest, ChildWithoutAVirtualRootStaysNested)
{
    inner->setCullCallback(new quvosg::RenderBinRootChildCallback);
    cull();
    osgUtil::RenderBin* five = canvasBin()->getRenderBinList().at(5).get();
    ASSERT_EQ(five->getRenderBinList().count(10), 1u);
    EXPECT_NE(quvtest::leafOf(five->getRenderBinList().at(10).get(), innerSphere.get()), nullptr);
}

TEST_F(RenderBinTest, OverridingBinDetailsAboveKeepsTheChildWhereTheOverrideSaysSo)
{
    canvas->setCullCallback(new quvosg::RenderBinRootCallback);
    inner->setCullCallback(new quvosg::RenderBinRootChildCallback);
    outer->getStateSet()->setRenderBinMode(osg::StateSet::OVERRIDE_RENDERBIN_DETAILS);
    cull();
    EXPECT_EQ(canvasBin()->getRenderBinList().count(10), 0u);
}

TEST(GlobalAttributesCullCallbackTest, OtherVisitorsOnlyTraverse)
{
    osg::ref_ptr<osg::Group> node = new osg::Group;
    osg::ref_ptr<osg::Group> child = new osg::Group;
    node->addChild(child.get());
    osg::ref_ptr<quvosg::GlobalAttributesCullCallback> callback = new quvosg::GlobalAttributesCullCallback(3);
    node->setCullCallback(callback.get());

    struct Counter : osg::NodeVisitor
    {
        Counter() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Group& group) override
        {
            ++groups;
            traverse(group);
        }
        int groups = 0;
    } counter;
    (*callback)(node.get(), &counter);
    EXPECT_EQ(counter.groups, 1);
    EXPECT_EQ(callback->getNumStateSets(), 0u);
    EXPECT_EQ(callback->getMode(), 3);
}

} // namespace
