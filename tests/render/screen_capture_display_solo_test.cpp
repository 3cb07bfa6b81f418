// Screenshots of the next drawn frame, for real on a 320 x 240 window: files
// through the scene graph's image writers, images given to textures and the
// screen copied straight into a 2D texture; one read per pixel format, the
// requests of a frame served once, and a read that fails named in the log.

#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "render/QuvScreenCaptureManager.h"
#include "render/QuvWindow.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osg/GLExtensions>
#include <osg/Image>
#include <osg/TextureCubeMap>
#include <osg/Texture2D>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>
#include <osgUtil/SceneView>

#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvContext& context() { return QuvEngineState::get().context(); }

using quvtest::RGB;
using quvtest::sameColour;

// The clear colour 0.2, 0.4, 0.6 in bytes.
const RGB kClear{51, 102, 153};

using quvtest::addTexture;

osg::Texture2D* plainTexture2D()
{
    auto* texture = new osg::Texture2D;
    texture->setInternalFormat(GL_RGBA);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    return texture;
}

// A quad over the whole overlay showing the texture.
osg::Geode* texturedOverlayQuad(osg::Texture* texture) { return quvtest::texturedQuad(texture, 320, 240); }

std::string errorFor(const std::string& file) { return "** ERROR: Failed to capture screen to '" + file + "'"; }

class ScreenCapture : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        engine().Window_SetClearColor(0, 0.2f, 0.4f, 0.6f, 1.0f);
        // Red on the left of the centre, green on the right; the clear colour at the edges.
        red = quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(1, 0, 0, 1)), 0, -1);
        engine().Node_SetTranslation(red, -0.5f, 0.0f, 0.0f, 0);
        green = quvtest::addModel(engine(), quvtest::quadAhead(0.5f, osg::Vec4(0, 1, 0, 1)), 0, -1);
        engine().Node_SetTranslation(green, 0.5f, 0.0f, 0.0f, 0);
        quvtest::frame(engine());
    }

    unsigned reads() const
    {
        QuvScreenCaptureManager* manager = QuvEngineState::get().screenCaptureManager.get();
        return manager ? manager->getReadCount() : 0u;
    }

    int red = -1;
    int green = -1;
};

// The colour of a pixel of an image read back (RGB or RGBA bytes).
RGB pixelOf(const osg::Image& image, int x, int y)
{
    const unsigned char* p = image.data(x, y);
    return RGB{p[0], p[1], p[2]};
}

TEST_F(ScreenCapture, FilesHoldTheFrameWithTheLastRequestsFlags)
{
    engine().Display_ScreenCaptureToFile("shot.png", 0);
    engine().Display_ScreenCaptureToFile("shot.png", 1);
    engine().Display_ScreenCaptureToFile("plain.bmp", 0);
    engine().Display_ScreenCaptureToFile(nullptr, 1);
    quvtest::frame(engine());
    EXPECT_EQ(2u, reads());

    osg::ref_ptr<osg::Image> shot = osgDB::readImageFile("shot.png");
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(GLenum(GL_RGBA), shot->getPixelFormat());
    EXPECT_EQ(320, shot->s());
    EXPECT_EQ(240, shot->t());
    EXPECT_TRUE(sameColour(kClear, pixelOf(*shot, 5, 5)));
    EXPECT_TRUE(sameColour(quvtest::kRed, pixelOf(*shot, 150, 120)));
    EXPECT_TRUE(sameColour(quvtest::kGreen, pixelOf(*shot, 170, 120)));
    EXPECT_EQ(255, shot->data(5, 5)[3]);

    osg::ref_ptr<osg::Image> plain = osgDB::readImageFile("plain.bmp");
    ASSERT_TRUE(plain.valid());
    EXPECT_EQ(GLenum(GL_RGB), plain->getPixelFormat());
    EXPECT_TRUE(sameColour(kClear, pixelOf(*plain, 315, 235)));
}

TEST_F(ScreenCapture, EachPixelFormatIsReadOnceAFrameAndOnlyWhenAsked)
{
    osg::ref_ptr<osg::Texture2D> texture = plainTexture2D();
    const int id = addTexture(texture.get());
    engine().Display_ScreenCaptureToFile("rgb.png", 0);
    engine().Display_ScreenCaptureToFile("rgba.png", 1);
    engine().Display_ScreenCaptureToTexture(id, 0, 1);
    engine().Display_ScreenCaptureToTexture(id + 1, 0, 1); // no such texture
    quvtest::frame(engine());
    EXPECT_EQ(2u, reads());
    ASSERT_NE(nullptr, texture->getImage());
    EXPECT_EQ(GLenum(GL_RGBA), texture->getImage()->getPixelFormat());
    EXPECT_TRUE(sameColour(kClear, pixelOf(*texture->getImage(), 2, 2)));

    quvtest::frame(engine());
    quvtest::frame(engine());
    EXPECT_EQ(2u, reads());
    engine().Display_ScreenCaptureToFile("again.png", 0);
    quvtest::frame(engine());
    EXPECT_EQ(3u, reads());
}

TEST_F(ScreenCapture, TheScreenCopiedIntoA2DTextureShowsWhereTheTextureIsDrawn)
{
    osg::ref_ptr<osg::Texture2D> texture = plainTexture2D();
    const int id = addTexture(texture.get());
    engine().Display_ScreenCaptureToTexture(id, 0, 0x2);
    quvtest::frame(engine());
    EXPECT_EQ(0u, reads());

    // The scene now shows nothing but black; the overlay shows the texture.
    engine().Node_SetTranslation(red, 0.0f, 0.0f, -100.0f, 0);
    engine().Node_SetTranslation(green, 0.0f, 0.0f, -100.0f, 0);
    engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.0f, 1.0f);
    const int overlay = quvtest::addModel(engine(), texturedOverlayQuad(texture.get()), 0, -4);
    quvtest::FrameReading reading;
    const std::vector<RGB> pixels = reading(engine(), {{5, 5}, {150, 120}, {170, 120}});
    EXPECT_TRUE(sameColour(kClear, pixels[0]));
    EXPECT_TRUE(sameColour(quvtest::kRed, pixels[1]));
    EXPECT_TRUE(sameColour(quvtest::kGreen, pixels[2]));

    // The texture's GL object goes while the graphics context still lives:
    // nothing holds it once a frame has been drawn without it.
    reading.stop();
    engine().Node_Remove(overlay, false);
    context().textures.remove(id);
    quvtest::frame(engine());
}

TEST_F(ScreenCapture, ACopyIntoACubeMapIsRefusedAndTheFilesAreStillWritten)
{
    quvtest::NotifyCapture log;
    engine().Display_ScreenCaptureToTexture(addTexture(new osg::TextureCubeMap), 0, 0x2);
    engine().Display_ScreenCaptureToFile("beside.png", 0);
    quvtest::frame(engine());
    EXPECT_EQ(1, log.countLine("** ERROR: Can only copy screen to textures of type 2D"));
    EXPECT_TRUE(osgDB::fileExists("beside.png"));
}

// Asks for a screenshot while it hears the pre-swap event: after this frame's capture.
class LateRequest : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override
    {
        if (!asked)
            engine().Display_ScreenCaptureToFile("late.png", 0);
        asked = true;
    }
    bool asked = false;
};

TEST_F(ScreenCapture, ARequestAfterTheCaptureWaitsForTheNextFrame)
{
    osg::ref_ptr<LateRequest> late = new LateRequest;
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, late.get(), 0);
    quvtest::frame(engine());
    EXPECT_TRUE(late->asked);
    EXPECT_FALSE(osgDB::fileExists("late.png"));
    quvtest::frame(engine());
    QuvEventManager::get().removeHandler(late.get());
    EXPECT_TRUE(osgDB::fileExists("late.png"));
}

// Draws the window, then leaves a pixel-pack buffer far too small for a
// frame bound, as a careless draw callback may.
class LeavesAPackBuffer : public QuvWindow::Callback
{
public:
    void draw(QuvWindow* window) override
    {
        window->DrawImplementation();
        osg::GLExtensions* gl = osg::GLExtensions::Get(window->GetSceneView()->getState()->getContextID(), true);
        if (!buffer)
            gl->glGenBuffers(1, &buffer);
        gl->glBindBuffer(kPixelPackBuffer, buffer);
        gl->glBufferData(kPixelPackBuffer, 16, nullptr, GL_STREAM_READ_ARB);
    }
    static constexpr GLenum kPixelPackBuffer = 0x88EB;
    GLuint buffer = 0;
};

// Unbinds it once the capture is over.
class UnbindsThePackBuffer : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override
    {
        osg::GLExtensions* gl = osg::GLExtensions::Get(engine().Window_Get(0)->GetSceneView()->getState()->getContextID(), true);
        gl->glBindBuffer(LeavesAPackBuffer::kPixelPackBuffer, 0);
    }
};

TEST_F(ScreenCapture, AFailedReadIsLoggedForEachRequestItLeavesUnserved)
{
    osg::ref_ptr<LeavesAPackBuffer> careless = new LeavesAPackBuffer;
    osg::ref_ptr<UnbindsThePackBuffer> unbind = new UnbindsThePackBuffer;
    engine().Window_Get(0)->setDrawCallback(careless.get());
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, unbind.get(), 0);
    osg::ref_ptr<osg::Texture2D> texture = plainTexture2D();
    osg::ref_ptr<osg::Image> before = new osg::Image;
    texture->setImage(before.get());

    quvtest::NotifyCapture log;
    engine().Display_ScreenCaptureToFile("lost.png", 0);
    engine().Display_ScreenCaptureToFile("lost-too.png", 1);
    engine().Display_ScreenCaptureToTexture(addTexture(texture.get()), 0, 0);
    quvtest::frame(engine());
    EXPECT_EQ(2u, reads());
    EXPECT_FALSE(osgDB::fileExists("lost.png"));
    EXPECT_FALSE(osgDB::fileExists("lost-too.png"));
    EXPECT_EQ(1, log.countLine(errorFor("lost.png")));
    EXPECT_EQ(1, log.countLine(errorFor("lost-too.png")));
    EXPECT_EQ(1, log.countLine("** ERROR: Failed to capture screen to texture"));
    EXPECT_EQ(before.get(), texture->getImage());

    // Without the buffer the next frame's request is served.
    engine().Window_Get(0)->setDrawCallback(nullptr);
    engine().Display_ScreenCaptureToFile("kept.png", 0);
    quvtest::frame(engine());
    QuvEventManager::get().removeHandler(unbind.get());
    EXPECT_TRUE(osgDB::fileExists("kept.png"));
    EXPECT_EQ(0, log.countLine(errorFor("kept.png")));
}

} // namespace
