// Culling through quvosg::SceneView: stage names, built-in uniforms, the
// render-to-texture camera and occluder clipping, all without GL.

#include "QuvosgTestSupport.h"

#include "render/quvosg/AutoClipCollectOccludersVisitor.h"
#include "render/quvosg/Camera.h"
#include "render/quvosg/CustomProjectionCallback.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/MonoView.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/RenderStageAttribute.h"

#include <osg/ConvexPlanarOccluder>
#include <osg/OccluderNode>
#include <osgUtil/CullVisitor>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using quvtest::expectMatrixNear;
using quvtest::uniformMatrix;
using quvtest::uniformVec2;

namespace {

class SceneViewCullTest : public quvtest::SceneViewFixture
{
protected:
    void useStereo()
    {
        view->getDisplaySettings()->setStereo(true);
        view->getDisplaySettings()->setStereoMode(osg::DisplaySettings::HORIZONTAL_SPLIT);
    }

    // Installs the window root's callback and returns it.
    quvosg::GlobalAttributesCullCallback* installUniforms(int mode)
    {
        osg::ref_ptr<quvosg::GlobalAttributesCullCallback> callback = new quvosg::GlobalAttributesCullCallback(mode);
        root->setCullCallback(callback.get());
        return callback.get();
    }

    // The uniform state set the root's callback keeps for the scene view's cull visitor.
    osg::StateSet* rootUniforms()
    {
        auto* callback = dynamic_cast<quvosg::GlobalAttributesCullCallback*>(root->getCullCallback());
        return callback ? callback->getStateSet(view->getCullVisitor()) : nullptr;
    }
};

TEST_F(SceneViewCullTest, EveryStageIsAQuvosgRenderStage)
{
    EXPECT_NE(dynamic_cast<quvosg::RenderStage*>(view->getRenderStage()), nullptr);
    EXPECT_EQ(view->getCullVisitor()->getRenderStage(), view->getRenderStage());
    EXPECT_NE(dynamic_cast<quvosg::AutoClipCollectOccludersVisitor*>(view->getCollectOccludersVisitor()), nullptr);
    EXPECT_NE(view->getDisplaySettings(), osg::DisplaySettings::instance().get());
    EXPECT_STREQ(view->libraryName(), "quvosg");
    EXPECT_STREQ(view->className(), "SceneView");
}

TEST_F(SceneViewCullTest, StereoEyeStagesAreNamedAfterTheSceneView)
{
    view->setName("Main");
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    useStereo();
    cull();
    ASSERT_NE(view->getRenderStageLeft(), nullptr);
    ASSERT_NE(view->getRenderStageRight(), nullptr);
    EXPECT_EQ(view->getRenderStageLeft()->getName(), "Main.Left");
    EXPECT_EQ(view->getRenderStageRight()->getName(), "Main.Right");
    EXPECT_NE(dynamic_cast<quvosg::RenderStage*>(view->getRenderStageLeft()), nullptr);
    EXPECT_NE(dynamic_cast<quvosg::RenderStage*>(view->getRenderStageRight()), nullptr);
}

TEST_F(SceneViewCullTest, MonoStageTakesTheSceneViewNameUnlessNamed)
{
    view->setName("Main");
    cull();
    EXPECT_EQ(rootStage()->getName(), "Main");

    view->setName("Other");
    cull();
    EXPECT_EQ(rootStage()->getName(), "Main");

    rootStage()->setName("Custom");
    cull();
    EXPECT_EQ(rootStage()->getName(), "Custom");
}

TEST_F(SceneViewCullTest, MainCameraUniformsDescribeTheStage)
{
    view->setViewport(new osg::Viewport(0.0, 0.0, 640.9, 480.2));
    view->setViewMatrixAsLookAt(osg::Vec3(3, 2, 5), osg::Vec3(0, 0, -50), osg::Vec3(0, 1, 0));
    view->setClearColor(osg::Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -50), 10));
    installUniforms(3);
    cull();

    osg::StateSet* uniforms = rootUniforms();
    ASSERT_NE(uniforms, nullptr);
    osg::Vec2i size;
    ASSERT_TRUE(uniforms->getUniform("quv_ScreenSize")->get(size.x(), size.y()));
    EXPECT_EQ(size, osg::Vec2i(640, 480));

    osg::Vec4f clear;
    ASSERT_TRUE(uniforms->getUniform("quv_ClearColor")->get(clear));
    EXPECT_EQ(clear, osg::Vec4f(0.25f, 0.5f, 0.75f, 1.0f));

    const osg::Matrixd initialView(*rootStage()->getInitialViewMatrix());
    expectMatrixNear(uniformMatrix(uniforms, "quv_ViewMatrix"), initialView);
    expectMatrixNear(uniformMatrix(uniforms, "quv_ViewMatrixInverse"), osg::Matrixd::inverse(initialView));
    expectMatrixNear(uniformMatrix(uniforms, "quv_MainViewMatrix"), initialView);
    expectMatrixNear(uniformMatrix(uniforms, "quv_MainViewMatrixInverse"), osg::Matrixd::inverse(initialView));

    // The scene view clamps its camera's projection to the computed planes after the cull.
    expectMatrixNear(uniformMatrix(uniforms, "quv_MainProjectionMatrix"), view->getProjectionMatrix());
    const osg::Vec2f nearFar = uniformVec2(uniforms, "quv_NearFarPlane");
    EXPECT_EQ(nearFar, uniformVec2(uniforms, "quv_MainNearFarPlane"));
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(view->getProjectionMatrix().getFrustum(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(nearFar.x(), zNear, 1e-3 * zNear);
    EXPECT_NEAR(nearFar.y(), zFar, 1e-3 * zFar);
    EXPECT_LT(nearFar.x(), nearFar.y());
}

TEST_F(SceneViewCullTest, MonoViewMatrixGoesToTheCameraAndTheLocalStateSet)
{
    const osg::Matrixd mono = osg::Matrixd::translate(0.5, 0, -2);
    cull();
    ASSERT_NE(view->getLocalStateSet(), nullptr);
    quvosg::setMonoViewMatrix(view.get(), mono);
    osg::Matrixd stored;
    ASSERT_TRUE(view->getCamera()->getUserValue("quv_MonoViewMatrix", stored));
    EXPECT_EQ(stored, mono);
    expectMatrixNear(uniformMatrix(view->getLocalStateSet(), "quv_MonoViewMatrix"), mono);
    expectMatrixNear(uniformMatrix(view->getLocalStateSet(), "quv_MonoViewMatrixInverse"), osg::Matrixd::inverse(mono));
    quvosg::setMonoViewMatrix(nullptr, mono);
}

TEST_F(SceneViewCullTest, RenderStageRecordCarriesVisitorAndStage)
{
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    installUniforms(2);
    cull();
    osg::StateSet* uniforms = rootUniforms();
    auto* record = dynamic_cast<RenderStageAttribute*>(uniforms->getAttribute(RenderStageAttribute::TYPE));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->cullVisitor, view->getCullVisitor());
    EXPECT_EQ(record->renderStage, rootStage());
    EXPECT_EQ(uniforms->getUniform("quv_MainProjectionMatrix"), nullptr);
}

struct PlaneCase
{
    const char* name;
    osg::Matrixd projection;
    osg::Vec2f expected;
};

class NearFarWithoutComputationTest : public SceneViewCullTest, public ::testing::WithParamInterface<PlaneCase>
{
};

TEST_P(NearFarWithoutComputationTest, PlanesComeFromTheProjection)
{
    view->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    view->setProjectionMatrix(GetParam().projection);
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    installUniforms(3);
    cull();
    const osg::Vec2f nearFar = uniformVec2(rootUniforms(), "quv_NearFarPlane");
    EXPECT_NEAR(nearFar.x(), GetParam().expected.x(), 1e-3);
    EXPECT_NEAR(nearFar.y(), GetParam().expected.y(), 1e-2);
    EXPECT_EQ(nearFar, uniformVec2(rootUniforms(), "quv_MainNearFarPlane"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NearFarWithoutComputationTest,
    ::testing::Values(PlaneCase{"Perspective", osg::Matrixd::perspective(60.0, 1.0, 2.0, 500.0), {2.0f, 500.0f}},
                      PlaneCase{"Ortho", osg::Matrixd::ortho(-5, 5, -5, 5, 0.5, 40.0), {0.5f, 40.0f}},
                      // A whole-matrix multiple is the same projection to GL but neither form to read.
                      PlaneCase{"Unrecognisable",
                                osg::Matrixd::perspective(60.0, 1.0, 2.0, 500.0) * osg::Matrixd::scale(2.0, 2.0, 2.0) *
                                    osg::Matrixd(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2),
                                {0.0f, 1.0f}}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

class RecordingProjectionCallback : public quvosg::CustomProjectionCallback
{
public:
    void operator()(osg::Matrixd& projection, double zNear, double zFar, void* data,
                    osgUtil::CullVisitor*) override
    {
        ++calls;
        seenNear = zNear;
        seenFar = zFar;
        seenData = data;
        projection.makeIdentity();
    }
    int calls = 0;
    double seenNear = 0.0, seenFar = 0.0;
    void* seenData = nullptr;
};

// Registers the callback on the current stage during the first cull only.
class RegisterOnceCallback : public osg::NodeCallback
{
public:
    explicit RegisterOnceCallback(RecordingProjectionCallback* callback) : callback(callback) {}
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        auto* cullVisitor = visitor->asCullVisitor();
        if (cullVisitor && !registered)
        {
            auto* list = dynamic_cast<quvosg::CustomProjectionCallbackList*>(
                quvosg::getNamedUserData(cullVisitor->getCurrentRenderStage(), "quv_custom_proj_callbacks"));
            ASSERT_NE(list, nullptr);
            list->add(callback, this);
            registered = true;
        }
        traverse(node, visitor);
    }
    RecordingProjectionCallback* callback;
    bool registered = false;
};

TEST_F(SceneViewCullTest, CustomProjectionCallbackRunsOnceAfterTheCull)
{
    RecordingProjectionCallback callback;
    osg::ref_ptr<osg::Geode> sphere = quvtest::makeSphere(osg::Vec3(0, 0, -20), 2);
    osg::ref_ptr<RegisterOnceCallback> registrar = new RegisterOnceCallback(&callback);
    sphere->setCullCallback(registrar.get());
    root->addChild(sphere.get());
    installUniforms(3);

    cull();
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(callback.seenData, registrar.get());
    const osg::Vec2f nearFar = uniformVec2(rootUniforms(), "quv_NearFarPlane");
    EXPECT_FLOAT_EQ(static_cast<float>(callback.seenNear), nearFar.x());
    EXPECT_FLOAT_EQ(static_cast<float>(callback.seenFar), nearFar.y());
    // What the callback did to its matrix went nowhere.
    EXPECT_FALSE(uniformMatrix(rootUniforms(), "quv_MainProjectionMatrix").isIdentity());

    cull();
    EXPECT_EQ(callback.calls, 1);
}

TEST_F(SceneViewCullTest, StereoKeepsOneUniformSetPerEyeUntilTheSceneViewGoes)
{
    root->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
    osg::ref_ptr<quvosg::GlobalAttributesCullCallback> callback = installUniforms(3);
    useStereo();
    cull();
    cull();
    EXPECT_EQ(callback->getNumStateSets(), 2u);
    view = nullptr;
    EXPECT_EQ(callback->getNumStateSets(), 0u);
}

TEST_F(SceneViewCullTest, OccludersAreClippedBehindTheScene)
{
    // A drawable's sphere encloses its box; a preset bound is exactly the sphere.
    osg::ref_ptr<osg::Group> scene = new osg::Group;
    scene->setInitialBound(osg::BoundingSphere(osg::Vec3(0, 0, -90), 10));
    root->addChild(scene.get());
    osg::ref_ptr<osg::OccluderNode> occluder = new osg::OccluderNode;
    osg::ref_ptr<osg::ConvexPlanarOccluder> shape = new osg::ConvexPlanarOccluder;
    shape->getOccluder().add(osg::Vec3(-1, -1, -90));
    shape->getOccluder().add(osg::Vec3(1, -1, -90));
    shape->getOccluder().add(osg::Vec3(1, 1, -90));
    shape->getOccluder().add(osg::Vec3(-1, 1, -90));
    occluder->setOccluder(shape.get());
    root->addChild(occluder.get());
    cull();
    auto* collector = dynamic_cast<quvosg::AutoClipCollectOccludersVisitor*>(view->getCollectOccludersVisitor());
    ASSERT_NE(collector, nullptr);
    EXPECT_NEAR(collector->autoClipFar, 100.0, 1e-4);
    EXPECT_FALSE(collector->getCullingMode() & osg::CullSettings::NEAR_PLANE_CULLING);
    EXPECT_FALSE(collector->getCullingMode() & osg::CullSettings::FAR_PLANE_CULLING);
}

TEST(AutoClipCollectOccludersVisitorTest, OnlySceneViewsGiveAFarDistance)
{
    osg::ref_ptr<quvosg::AutoClipCollectOccludersVisitor> collector = new quvosg::AutoClipCollectOccludersVisitor;
    collector->autoClipFar = 5.0;
    osg::CullSettings plain;
    collector->inheritCullSettings(plain);
    EXPECT_EQ(collector->autoClipFar, 0.0);
}

struct ClampCase
{
    const char* name;
    osg::Matrixd projection;
    double zNear, zFar;
    bool expectedResult;
    double expectedNear, expectedFar;
};

class ClampProjectionTest : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(ClampProjectionTest, FitsThePlanes)
{
    const ClampCase& c = GetParam();
    osg::Matrixd projection = c.projection;
    double n = c.zNear, f = c.zFar;
    EXPECT_EQ(quvosg::clampProjectionNearFar(projection, n, f), c.expectedResult);
    if (!c.expectedResult)
    {
        EXPECT_EQ(projection, c.projection);
        return;
    }
    EXPECT_DOUBLE_EQ(n, c.expectedNear);
    EXPECT_DOUBLE_EQ(f, c.expectedFar);
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(projection.getFrustum(left, right, bottom, top, zNear, zFar) ||
                projection.getOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(zNear, c.expectedNear, 1e-6 * std::max(1.0, c.expectedFar));
    EXPECT_NEAR(zFar, c.expectedFar, 1e-5 * std::max(1.0, c.expectedFar));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClampProjectionTest,
    ::testing::Values(
        ClampCase{"Perspective", osg::Matrixd::perspective(50, 1.5, 1, 1000), 5, 80, true, 5, 80},
        ClampCase{"EqualPlanesSpreadApart", osg::Matrixd::perspective(50, 1.5, 1, 1000), 10, 10, true, 10 - 1e-6,
                  10 + 1e-6},
        ClampCase{"Ortho", osg::Matrixd::ortho(-1, 1, -1, 1, 1, 10), 2, 30, true, 2, 30},
        ClampCase{"FarBeforeNearUnchanged", osg::Matrixd::perspective(50, 1.5, 1, 1000), 10, 5, false, 0, 0}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// A render-to-texture camera under the root, with one sphere in front of it.
class RenderCameraTest : public SceneViewCullTest
{
protected:
    RenderCameraTest() : camera(new quvosg::Camera)
    {
        camera->setRenderOrder(osg::Camera::PRE_RENDER);
        camera->setViewport(0, 0, 128, 64);
        camera->addChild(quvtest::makeSphere(osg::Vec3(0, 0, -10), 1));
        root->addChild(camera.get());
    }

    // The camera's stage in the last cull; null when there was none.
    osgUtil::RenderStage* cameraStage()
    {
        for (auto& entry : rootStage()->getPreRenderList())
        {
            if (entry.second->getCamera() == camera.get())
                return entry.second.get();
        }
        return nullptr;
    }

    osg::StateSet* cameraUniforms()
    {
        osgUtil::RenderStage* stage = cameraStage();
        auto* callback = stage ? dynamic_cast<NestedCameraPassDrawCallback*>(stage->getDrawCallback()) : nullptr;
        return callback ? callback->stateSet.get() : nullptr;
    }

    osg::ref_ptr<quvosg::Camera> camera;
};

TEST_F(RenderCameraTest, StageIsAQuvosgRenderStageWithItsOwnUniforms)
{
    camera->setUniformMode(2);
    cull();
    ASSERT_NE(dynamic_cast<quvosg::RenderStage*>(cameraStage()), nullptr);
    osg::StateSet* uniforms = cameraUniforms();
    ASSERT_NE(uniforms, nullptr);
    osg::Vec2i size;
    ASSERT_TRUE(uniforms->getUniform("quv_ScreenSize")->get(size.x(), size.y()));
    EXPECT_EQ(size, osg::Vec2i(128, 64));
    auto* record = dynamic_cast<RenderStageAttribute*>(uniforms->getAttribute(RenderStageAttribute::TYPE));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->renderStage, cameraStage());
    EXPECT_TRUE(static_cast<quvosg::RenderStage*>(rootStage())->nestedCameras.empty());
}

TEST_F(RenderCameraTest, ChangingTheUniformModeDropsTheMainCameraUniforms)
{
    camera->setUniformMode(3);
    cull();
    // Held, so that a new stage cannot take the old one's address.
    osg::ref_ptr<osgUtil::RenderStage> first = cameraStage();
    const char* const mainUniforms[] = {"quv_MainViewMatrix", "quv_MainViewMatrixInverse", "quv_MainProjectionMatrix",
                                        "quv_MainNearFarPlane"};
    for (const char* name : mainUniforms)
        EXPECT_NE(cameraUniforms()->getUniform(name), nullptr) << name;

    camera->setUniformMode(3);
    cull();
    EXPECT_EQ(cameraStage(), first.get());

    camera->setUniformMode(2);
    cull();
    EXPECT_NE(cameraStage(), first.get());
    for (const char* name : mainUniforms)
        EXPECT_EQ(cameraUniforms()->getUniform(name), nullptr) << name;
    EXPECT_NE(cameraUniforms()->getUniform("quv_ViewMatrix"), nullptr);
}

struct InheritCase
{
    const char* name;
    osg::Camera::TransformOrder order;
    bool viewFirst;  // the product is camera view x window view
};

class ViewInheritanceTest : public RenderCameraTest, public ::testing::WithParamInterface<InheritCase>
{
};

TEST_P(ViewInheritanceTest, RelativeCameraCombinesItsViewWithTheWindowView)
{
    const osg::Matrixd windowView = osg::Matrixd::rotate(0.1, osg::Vec3(0, 1, 0)) * osg::Matrixd::translate(0.5, 0, 0);
    const osg::Matrixd cameraView = osg::Matrixd::translate(0.25, 0.1, 0) * osg::Matrixd::rotate(0.05, osg::Vec3(1, 0, 0));
    view->setViewMatrix(windowView);
    camera->setReferenceFrame(osg::Transform::RELATIVE_RF);
    camera->setTransformOrder(GetParam().order);
    camera->setViewMatrix(cameraView);
    cull();
    ASSERT_NE(cameraStage(), nullptr);
    const osg::Matrixd expected = GetParam().viewFirst ? cameraView * windowView : windowView * cameraView;
    expectMatrixNear(osg::Matrixd(*cameraStage()->getInitialViewMatrix()), expected, 1e-9);
    expectMatrixNear(uniformMatrix(cameraUniforms(), "quv_ViewMatrix"), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewInheritanceTest,
                         ::testing::Values(InheritCase{"PostMultiply", osg::Camera::POST_MULTIPLY, false},
                                           InheritCase{"PreMultiply", osg::Camera::PRE_MULTIPLY, true}),
                         [](const ::testing::TestParamInfo<InheritCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RenderCameraTest, AbsoluteCameraPublishesItsViewAsTheMonoView)
{
    const osg::Matrixd cameraView = osg::Matrixd::translate(0.0, 0.0, -1.0);
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setViewMatrix(cameraView);
    camera->setProjectionMatrixAsPerspective(40.0, 2.0, 1.0, 100.0);
    cull();
    expectMatrixNear(uniformMatrix(cameraUniforms(), "quv_MonoViewMatrix"), cameraView);
    osg::Matrixd stored;
    ASSERT_TRUE(cameraStage()->getUserValue("quv_MonoViewMatrix", stored));
    EXPECT_EQ(stored, cameraView);
}

TEST_F(RenderCameraTest, ViewportIsPlacedInsideTheWindowViewport)
{
    view->setViewport(new osg::Viewport(10, 20, 640, 480));
    camera->setViewport(5, 6, 30, 40);
    cull();
    const osg::Viewport* placed = cameraStage()->getViewport();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(osg::Vec4d(placed->x(), placed->y(), placed->width(), placed->height()), osg::Vec4d(15, 26, 30, 40));
    // The camera's own viewport is left as it was.
    EXPECT_EQ(camera->getViewport()->x(), 5.0);
}

TEST_F(RenderCameraTest, FrameBufferCameraIsAtLeastOnePixelWide)
{
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    camera->setViewport(0, 0, 0, 10);
    cull();
    ASSERT_NE(cameraStage(), nullptr);
    EXPECT_EQ(cameraStage()->getViewport()->width(), 1.0);
    EXPECT_EQ(cameraStage()->getViewport()->height(), 10.0);
}

// The horizontal extent follows the viewport's aspect ratio. A viewport
// without height has none: the projection stays as it was instead of one
// divided by zero.
TEST_F(RenderCameraTest, AutoAspectWidensTheFrustumToTheViewport)
{
    const struct
    {
        double width, height, ratio;
    } cases[] = {{200, 100, 2.0}, {200, 0, 1.0}};
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setAutoAspectRatio(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        camera->setProjectionMatrixAsFrustum(-1, 1, -1, 1, 1, 100);
        camera->setViewport(0, 0, c.width, c.height);
        cull();
        const osgUtil::RenderLeaf* leaf = quvtest::leafOf(cameraStage(), camera->getChild(0)->asGeode());
        ASSERT_NE(leaf, nullptr);
        double left, right, bottom, top, zNear, zFar;
        ASSERT_TRUE(leaf->_projection->getFrustum(left, right, bottom, top, zNear, zFar));
        // The planes are clamped to the sphere afterwards; the proportions stay.
        EXPECT_NEAR(right / top, c.ratio, 1e-9);
        EXPECT_NEAR(left / top, -c.ratio, 1e-9);
        EXPECT_NEAR(top / zNear, 1.0, 1e-9);
    }
}

TEST(QuvosgCameraTest, CopyKeepsItsSettings)
{
    osg::ref_ptr<quvosg::Camera> camera = new quvosg::Camera;
    camera->setAutoAspectRatio(true);
    camera->setUniformMode(3);
    osg::ref_ptr<quvosg::Camera> copy = static_cast<quvosg::Camera*>(camera->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_TRUE(copy->getAutoAspectRatio());
    EXPECT_EQ(copy->getUniformMode(), 3);
    EXPECT_STREQ(copy->className(), "Camera");
    EXPECT_STREQ(copy->libraryName(), "quvosg");
}

} // namespace
