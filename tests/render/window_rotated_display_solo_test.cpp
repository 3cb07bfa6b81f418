// A window on a rotated display (start-up flag 0x10000): the overlay turns a
// quarter turn about the screen's own axis, so overlay content stays in the
// screen plane and lands where that turn puts it, and a pick surface turns
// display positions back into the overlay's own. The rotated display takes
// the native size it is given, so expectations follow the surface's size.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowPickSurface.h"
#include "scene/QuvNode.h"
#include "scene/QuvTransform.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Camera>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

const double kQuarterTurn = 1.5707963705062866;

TEST(WindowRotated, TheOverlayTurnsAboutTheScreenAxis)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0x10000));
    ASSERT_TRUE(QuvGlobalState::get().rotatedDisplay);
    ASSERT_TRUE(engine().BeginRenderLoop());
    // The flag also asks for interlaced stereo; the overlay is checked drawn mono.
    engine().Window_SetStereoMode(0, 0);
    engine().Window_SetClearColor(0, 1.0f, 0.0f, 0.0f, 1.0f);
    const int blue =
        quvtest::addModel(engine(), quvtest::flatQuad(-10, -10, 10, 10, 0, osg::Vec4(0, 0, 1, 1)), 0, -4);
    engine().Node_SetTranslation(blue, 20.0f, 20.0f, 0.0f, 0);

    // The first frame's resize sees the realised window's size.
    quvtest::frame(engine());
    int width = 0, height = 0;
    quvtest::surface().getWindowSize(width, height);
    auto* overlay = dynamic_cast<osg::Camera*>(engine().Window_Get(0)->GetOverlayNode());
    ASSERT_NE(nullptr, overlay);
    const osg::Matrixd expected =
        osg::Matrixd::ortho2D(0, width, 0, height) * osg::Matrixd::rotate(kQuarterTurn, 0.0, 0.0, 1.0);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(expected(row, column), overlay->getProjectionMatrix()(row, column), 1e-12)
                << row << ", " << column;

    // Where the turn puts overlay point (20, 20): clip space, then window pixels.
    const osg::Vec3d clip = osg::Vec3d(20, 20, 0) * expected;
    const int x = static_cast<int>((clip.x() + 1.0) / 2.0 * width);
    const int y = static_cast<int>((clip.y() + 1.0) / 2.0 * height);
    ASSERT_GE(x, 3);
    ASSERT_GE(y, 3);
    osg::ref_ptr<quvtest::PixelReader> reader = new quvtest::PixelReader({{x, y}, {20, 20}});
    reader->listen();
    quvtest::frame(engine());
    reader->stop();
    ASSERT_EQ(2u, reader->pixels.size());
    EXPECT_TRUE(quvtest::sameColour(quvtest::kBlue, reader->pixels[0])) << x << ", " << y;
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, reader->pixels[1]));
}

TEST(WindowRotated, TheOverlaysPickSurfaceTurnsDisplayPositionsBack)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0x10000));
    ASSERT_TRUE(engine().BeginRenderLoop());
    engine().Window_SetStereoMode(0, 0);
    engine().Window_SetClearColor(0, 1.0f, 0.0f, 0.0f, 1.0f);
    const osg::Vec3d hud(60.0, 40.0, 0.0);
    const int blue = quvtest::addModel(engine(), quvtest::flatQuad(-8, -8, 8, 8, 0, osg::Vec4(0, 0, 1, 1)), 0, -4);
    engine().Node_SetTranslation(blue, float(hud.x()), float(hud.y()), 0.0f, 0);
    quvtest::frame(engine());
    int width = 0, height = 0;
    quvtest::surface().getWindowSize(width, height);

    // Where the quad is drawn, as the overlay's projection puts it.
    auto* overlay = dynamic_cast<osg::Camera*>(engine().Window_Get(0)->GetOverlayNode());
    ASSERT_NE(nullptr, overlay);
    const osg::Vec3d clip = hud * overlay->getProjectionMatrix();
    const float x = float((clip.x() + 1.0) / 2.0), y = float((clip.y() + 1.0) / 2.0);
    osg::ref_ptr<quvtest::PixelReader> reader =
        new quvtest::PixelReader({{int(x * width), int(y * height)}, {int(hud.x()), int(hud.y())}});
    reader->listen();
    quvtest::frame(engine());
    reader->stop();
    ASSERT_EQ(2u, reader->pixels.size());
    ASSERT_TRUE(quvtest::sameColour(quvtest::kBlue, reader->pixels[0]));
    // Not where it would be without the turn.
    ASSERT_TRUE(quvtest::sameColour(quvtest::kRed, reader->pixels[1]));

    // The surface of that display position gives the quad's place in the overlay.
    osg::ref_ptr<QuvPickSurface> surface = QuvPickSurface::findParentPickSurface(
        QuvEngineState::get().context().nodes.get(blue)->getTransform());
    ASSERT_TRUE(surface.valid());
    float u = 0, v = 0;
    surface->getSurfacePosition(x, y, u, v);
    EXPECT_NEAR(hud.x(), u, 1.0);
    EXPECT_NEAR(hud.y(), v, 1.0);
    QuvPickHits hits;
    EXPECT_TRUE(surface->pick(x, y, 0x1, 0x1, hits));
}

} // namespace
