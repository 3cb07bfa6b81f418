// Quv::Init with the start-up options that ask for more than the X server
// and Mesa give: a stencil buffer from the mode, a display mode no output has,
// quad-buffer stereo, GPU affinity and a swap group. Each is reported and the
// engine still draws.

#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/QuvEventManager.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osg/GL>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install("quv.stencil = 1\n"
                                                                       "quv.display.width = 640\n"
                                                                       "quv.display.gpu_affinity = 1\n"
                                                                       "quv.display.swap_group = 1\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

class ClearsBlue : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override
    {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST(GraphicsStartOptions, EachUnavailableRequestIsReportedAndFramesStillDraw)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    quvtest::NotifyCapture capture(osg::INFO);
    ASSERT_TRUE(engine().Init(0x2000));
    EXPECT_EQ(0x6000u, engine().GetInitMode()); // "quv.stencil" adds its bit
    for (const char* line : {"** INFO: Creating 1-bit stencil buffer", "** ERROR: Failed to set requested display mode",
                             "** INFO: Initializing Quad Buffer", "** WARNING: GPU affinity not supported by graphics driver",
                             "** WARNING: Swap group is not supported by your graphics driver",
                             "** WARNING: Quad buffer stereo is not supported or enabled on your graphics card"})
        EXPECT_EQ(1, capture.countLine(line)) << line;
    EXPECT_GE(engine().Option_GetInt("gl.stencilBits", 0), 1);
    EXPECT_EQ(0, engine().Option_GetInt("gl.stereo", -1));
    EXPECT_EQ("0 0 1280 1024", engine().Option_Get("quv.monitor_0.rectangle", "")); // the mode stayed

    osg::ref_ptr<ClearsBlue> blue = new ClearsBlue;
    QuvEventManager::get().addHandler(PRE_SWAP_EVENT, blue.get(), 0);
    engine().BeginRenderLoop();
    quvtest::frame(engine());
    EXPECT_EQ((std::array<int, 3>{0, 0, 255}),
              quvtest::serverPixel(quv::x11::display(), quvtest::surface().getWindow(), 400, 300));
    QuvEventManager::get().removeHandler(blue.get());
}

} // namespace
