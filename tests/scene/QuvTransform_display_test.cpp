// Node transforms drawn for real through the engine's scene view into the
// helper window's compatibility context, read back pixel by pixel: automatic
// screen-size scaling, the traverse-children switch and an absolute transform
// that follows the eye.

#include "core/QuvTempGLWindow.h"
#include "render/quvosg/SceneView.h"
#include "scene/QuvTransform.h"

#include <osg/FrameStamp>
#include <osg/GLObjects>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/GraphicsContext>
#include <osg/State>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const int kSize = QuvTempGLWindow::getWidth();

// A white unit quad in the XY plane, centred on the origin, unlit.
osg::ref_ptr<osg::Geode> makeUnitQuad()
{
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(-0.5f, -0.5f, 0.0f));
    vertices->push_back(osg::Vec3(0.5f, -0.5f, 0.0f));
    vertices->push_back(osg::Vec3(0.5f, 0.5f, 0.0f));
    vertices->push_back(osg::Vec3(-0.5f, 0.5f, 0.0f));
    quad->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(osg::Vec4(1, 1, 1, 1));
    quad->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(quad.get());
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    geode->getOrCreateStateSet()->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
    return geode;
}

class QuvTransformDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QuvTempGLWindow>();
        if (!window->hasContext())
            GTEST_SKIP() << "no X display with GLX";
        ASSERT_TRUE(window->map());
        contextID = osg::GraphicsContext::createNewContextID();
        state = new osg::State;
        state->setContextID(contextID);
        state->initializeExtensionProcs();

        transform = new QuvTransform;
        transform->addChild(makeUnitQuad());
        view = new quvosg::SceneView;
        view->setState(state.get());
        view->setFrameStamp(frameStamp.get());
        view->setViewport(0, 0, kSize, kSize);
        view->setClearColor(osg::Vec4(0, 0, 0, 1));
        view->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        view->setProjectionMatrixAsPerspective(30.0, 1.0, 1.0, 100.0);
        view->setViewMatrix(osg::Matrixd());
        view->setSceneData(transform.get());
    }

    void TearDown() override
    {
        if (!state)
            return;
        view->releaseAllGLObjects();
        view = nullptr;
        transform = nullptr;
        state = nullptr;
        osg::deleteAllGLObjects(contextID);
        osg::discardAllGLObjects(contextID);
        osg::GraphicsContext::decrementContextIDUsageCount(contextID);
        window.reset();
    }

    // Culls and draws one frame, then reads the whole back buffer.
    void drawFrame()
    {
        frameStamp->setFrameNumber(frameStamp->getFrameNumber() + 1);
        view->cull();
        view->draw();
        glFinish();
        pixels.assign(kSize * kSize * 4, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    bool lit(int x, int y) const { return pixels[(y * kSize + x) * 4] > 128; }

    // Number of lit pixels in the middle row.
    int widthOfMiddleRow() const
    {
        int width = 0;
        for (int x = 0; x < kSize; ++x)
            width += lit(x, kSize / 2) ? 1 : 0;
        return width;
    }

    // Indices of every lit pixel.
    std::vector<int> litPixels() const
    {
        std::vector<int> result;
        for (int i = 0; i < kSize * kSize; ++i)
            if (lit(i % kSize, i / kSize))
                result.push_back(i);
        return result;
    }

    int widthAtDistance(float distance)
    {
        transform->setPosition(0.0f, 0.0f, -distance, 0);
        drawFrame();
        return widthOfMiddleRow();
    }

    std::unique_ptr<QuvTempGLWindow> window;
    unsigned contextID = 0;
    osg::ref_ptr<osg::State> state;
    osg::ref_ptr<osg::FrameStamp> frameStamp = new osg::FrameStamp;
    osg::ref_ptr<QuvTransform> transform;
    osg::ref_ptr<quvosg::SceneView> view;
    std::vector<unsigned char> pixels;
};

TEST_F(QuvTransformDisplayTest, AutoScaleKeepsScreenSize)
{
    // Auto scale gives the quad the same width in pixels at any distance.
    transform->setScale(20.0f, 20.0f, 20.0f, 0);
    transform->setAutoScale(true);
    const int near = widthAtDistance(10.0f);
    const int far = widthAtDistance(40.0f);
    EXPECT_GT(near, 10);
    EXPECT_NEAR(far, near, 1);

    // Without it perspective makes it a quarter as wide at four times the distance.
    transform->setScale(2.0f, 2.0f, 2.0f, 0);
    transform->setAutoScale(false);
    const int plainNear = widthAtDistance(10.0f);
    const int plainFar = widthAtDistance(40.0f);
    EXPECT_GT(plainNear, 30);
    EXPECT_NEAR(plainFar, plainNear / 4.0, 1.0);
}

TEST_F(QuvTransformDisplayTest, TraverseChildrenOffDrawsNothing)
{
    transform->setPosition(0.0f, 0.0f, -10.0f, 0);
    drawFrame();
    ASSERT_FALSE(litPixels().empty());

    transform->setTraverseChildren(false);
    drawFrame();
    for (int i = 0; i < kSize * kSize; ++i)
    {
        const unsigned char* p = &pixels[i * 4];
        ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "pixel " << i;
    }
}

TEST_F(QuvTransformDisplayTest, EyeFollowingTransformStaysOnScreen)
{
    transform->setPosition(0.0f, 0.0f, -10.0f, 0);
    transform->setScale(2.0f, 2.0f, 2.0f, 0);
    // The eye looks a little to the side; only its position moves below.
    const osg::Matrixd turned = osg::Matrixd::rotate(0.15, osg::Vec3d(0, 1, 0));
    auto eyeAt = [&](double x) { view->setViewMatrix(osg::Matrixd::translate(-x, 0.0, 0.0) * turned); };

    // In the relative frame a sideways eye move shifts the quad.
    eyeAt(0.0);
    drawFrame();
    const std::vector<int> relative = litPixels();
    ASSERT_FALSE(relative.empty());
    eyeAt(1.0);
    drawFrame();
    EXPECT_NE(litPixels(), relative);

    // Absolute frame, reference mode 0: fixed to the screen, the view's
    // turn ignored.
    transform->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    drawFrame();
    const std::vector<int> screenFixed = litPixels();
    ASSERT_FALSE(screenFixed.empty());

    // Reference mode 3: follows the eye position but keeps the world
    // orientation, so the turn shows and sideways moves do not.
    transform->setReferenceFrame(3);
    eyeAt(0.0);
    drawFrame();
    const std::vector<int> following = litPixels();
    ASSERT_FALSE(following.empty());
    EXPECT_NE(following, screenFixed);
    for (double x : {1.0, -2.5})
    {
        eyeAt(x);
        drawFrame();
        EXPECT_EQ(litPixels(), following) << "eye at " << x;
    }
}

} // namespace
