// Drawing through quvosg::SceneView under the X server: the built-in uniforms
// as shaders see them, the stage stack while nested stages draw, and the
// placement of cameras nested in a render-to-texture camera.

#include "GLTestSupport.h"

#include "render/quvosg/Camera.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/SceneView.h"

#include <osg/FrameStamp>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <vector>

namespace {

using SceneViewDrawTest = quvtest::SceneViewDrawFixture;

TEST_F(SceneViewDrawTest, ShadersReadScreenSizeAndClearColour)
{
    view->setClearColor(osg::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    root->addChild(quvtest::makeShadedQuad(-1, -1, 0, 1,
                                           "uniform ivec2 quv_ScreenSize;\n"
                                           "void main() { gl_FragColor = vec4(vec2(quv_ScreenSize) / 255.0, 0.0, 1.0); }"));
    root->addChild(quvtest::makeShadedQuad(0, -1, 1, 1,
                                           "uniform vec4 quv_ClearColor;\n"
                                           "void main() { gl_FragColor = quv_ClearColor.bgra; }"));
    drawFrame();
    quvtest::expectColour(readPixel(10, 20), 64, 48, 0);
    quvtest::expectColour(readPixel(50, 20), 153, 102, 51);
    // Outside the viewport nothing was drawn by this frame's stage.
    EXPECT_TRUE(quvosg::getRenderStageStack(contextID).empty());
}

// Records the stage stack of its context while it draws.
class StackRecorder : public osg::Drawable::DrawCallback
{
public:
    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override
    {
        seen = quvosg::getRenderStageStack(renderInfo.getContextID());
        current = quvosg::getCurrentRenderStage(*renderInfo.getState());
        drawable->drawImplementation(renderInfo);
    }
    mutable std::vector<osgUtil::RenderStage*> seen;
    mutable osgUtil::RenderStage* current = nullptr;
};

TEST_F(SceneViewDrawTest, NestedTextureCameraDrawsAboveTheWindowStage)
{
    osg::ref_ptr<osg::Texture2D> target = new osg::Texture2D;
    target->setTextureSize(32, 32);
    target->setInternalFormat(GL_RGBA);
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setRenderOrder(osg::Camera::PRE_RENDER);
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
    camera->setViewport(0, 0, 32, 32);
    camera->attach(osg::Camera::COLOR_BUFFER, target.get());
    osg::Geode* quad = quvtest::makeShadedQuad(-1, -1, 1, 1, "void main() { gl_FragColor = vec4(1.0); }");
    osg::ref_ptr<StackRecorder> recorder = new StackRecorder;
    quad->getDrawable(0)->setDrawCallback(recorder.get());
    camera->addChild(quad);
    root->addChild(camera.get());
    drawFrame();

    osgUtil::RenderStage* cameraStage = nullptr;
    for (auto& entry : view->getRenderStage()->getPreRenderList())
        cameraStage = entry.second.get();
    ASSERT_NE(cameraStage, nullptr);
    ASSERT_EQ(recorder->seen.size(), 2u);
    EXPECT_EQ(recorder->seen[0], view->getRenderStage());
    EXPECT_EQ(recorder->seen[1], cameraStage);
    EXPECT_EQ(recorder->current, cameraStage);
    EXPECT_TRUE(quvosg::getRenderStageStack(contextID).empty());
}

TEST_F(SceneViewDrawTest, CameraNestedInARenderCameraIsPlacedInsideItEveryFrame)
{
    view->setClearColor(osg::Vec4(0, 0, 0, 1));
    osg::ref_ptr<quvosg::Camera> outer = new quvosg::Camera;
    outer->setRenderOrder(osg::Camera::POST_RENDER);
    outer->setViewport(10, 10, 20, 20);
    outer->setClearMask(GL_COLOR_BUFFER_BIT);
    outer->setClearColor(osg::Vec4(0, 0, 1, 1));
    osg::ref_ptr<osg::Camera> inner = new osg::Camera;
    inner->setRenderOrder(osg::Camera::POST_RENDER);
    inner->setViewport(2, 2, 4, 4);
    inner->setClearMask(0);
    inner->addChild(quvtest::makeShadedQuad(-1, -1, 1, 1, "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }"));
    outer->addChild(inner.get());
    root->addChild(outer.get());

    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        drawFrame();
        quvtest::expectColour(readPixel(13, 13), 0, 255, 0);
        quvtest::expectColour(readPixel(11, 11), 0, 0, 255);
        quvtest::expectColour(readPixel(17, 17), 0, 0, 255);
        quvtest::expectColour(readPixel(3, 3), 0, 0, 0);
        EXPECT_EQ(inner->getViewport()->x(), 2.0);
        EXPECT_EQ(inner->getViewport()->y(), 2.0);
    }
}

} // namespace
