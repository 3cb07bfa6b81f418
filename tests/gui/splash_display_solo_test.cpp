// The splash on the engine's own window: the default painter's lines as the
// log drives them, a refused splash object, and a splash plug-in
// (libquvtestsplash.so in the installation's plug-ins) started, run on its own
// thread, told the lines and stopped when the render loop begins; only the
// files are read with other script threads let in.

#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "gui/QuvDefaultSplash.h"
#include "gui/QuvSplashScreenManager.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

QuvSplashScreenManager* manager() { return QuvEngineState::get().splashManager.get(); }

class SplashOnWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        _log = installation->data() + "/splash.log";
        std::remove(_log.c_str());
        setenv("QUV_TEST_PLUGIN_LOG", _log.c_str(), 1);
    }

    // The painter's lines, as UTF-8.
    static std::vector<std::string> painted()
    {
        auto* splash = dynamic_cast<QuvDefaultSplash*>(manager()->splash());
        std::vector<std::string> lines;
        if (!splash || !splash->painter())
            return {"<no painter>"};
        for (const std::u16string& line : splash->painter()->lines())
            lines.emplace_back(line.begin(), line.end());
        return lines;
    }

    std::vector<std::string> logged() const
    {
        std::ifstream in(_log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string _log;
};

using Lines = std::vector<std::string>;

TEST_F(SplashOnWindow, TheDefaultPainterShowsTheLinesTheLogGives)
{
    ASSERT_TRUE(engine().Init(0));
    ASSERT_NE(nullptr, manager());
    EXPECT_TRUE(manager()->isRunning());
    EXPECT_EQ(Lines{""}, painted());
    engine().Log_Print("a", -3);
    engine().Log_Print("x", -1);
    EXPECT_EQ((Lines{"a", "x"}), painted());
    engine().Log_Print("blk", -5);
    EXPECT_EQ((Lines{"a", "blk"}), painted());
    engine().Log_Print("y", -1); // unseen while the block is open
    EXPECT_EQ((Lines{"a", "blk"}), painted());
    engine().Log_Print("end", -6);
    EXPECT_EQ((Lines{"a", "end"}), painted());
    engine().Log_Print("ignored", -4);
    EXPECT_EQ(Lines{"ignored"}, painted());
    engine().Log_Print("still", -4); // one line: nothing to pop
    EXPECT_EQ(Lines{"ignored"}, painted());
    engine().BeginRenderLoop();
    EXPECT_EQ(nullptr, manager());
}

// Not a splash: refused, and the splash that runs goes on.
class NotASplash : public quv::Referenced
{
};

TEST_F(SplashOnWindow, AnObjectThatIsNoSplashIsRefusedAndTheSplashGoesOn)
{
    ASSERT_TRUE(engine().Init(0));
    QuvSplash* running = manager()->splash();
    ASSERT_NE(nullptr, running);
    EXPECT_FALSE(engine().Splash_SetObject(new NotASplash));
    EXPECT_EQ(running, manager()->splash());
    EXPECT_TRUE(manager()->isRunning());
    EXPECT_FALSE(engine().Splash_SetObject(nullptr));
    engine().BeginRenderLoop();
    EXPECT_FALSE(engine().Splash_SetImage("anything.png")); // the loop runs: no splash any more
}

TEST_F(SplashOnWindow, APluginSplashIsStartedRunToldAndStoppedInOrder)
{
    const std::string plugins = installation->folder(installation->installation(), "plug-ins");
    quvtest::InstallationEnvironment::copyPlugin("libquvtestsplash.so", plugins, "libT.so");
    quvtest::InstallationEnvironment::copyPlugin("libquvtestsplash.so", plugins, "t.so");
    ASSERT_TRUE(engine().Init(0));
    const std::string window = std::to_string(engine().Display_GetWindow());
    engine().Log_Print("loading", -2);

    // "T.DLL" is libT.so; its splash takes over from the default one.
    ASSERT_TRUE(engine().Splash_SetPlugin("T.DLL"));
    EXPECT_STREQ("Test splash", manager()->splash()->getName());
    engine().Log_Print("more", -3);
    // "t.so" through the image member: the first plug-in's splash ends, the second's starts.
    ASSERT_TRUE(engine().Splash_SetImage("t.so"));
    engine().BeginRenderLoop();
    EXPECT_EQ((std::vector<std::string>{"start window=" + window, "run thread=other", "setStatus loading",
                                        "setStatus more|", "stop flag=0", "start window=" + window,
                                        "run thread=other", "setStatus more|", "setStatus more|Initializing renderer",
                                        "stop flag=0"}),
              logged());
}

TEST_F(SplashOnWindow, ARunThatEndsBeforeItsLoopBeganStopsTheSplashWhileTheWindowIsOpen)
{
    const std::string plugins = installation->folder(installation->installation(), "plug-ins");
    quvtest::InstallationEnvironment::copyPlugin("libquvtestsplash.so", plugins, "libT.so");
    ASSERT_TRUE(engine().Init(0));
    const std::string window = std::to_string(engine().Display_GetWindow());
    ASSERT_TRUE(engine().Splash_SetPlugin("T.DLL"));

    // No frame is drawn: the loop ends at once, which closes the window.
    engine().EndRenderLoop();
    EXPECT_EQ(nullptr, manager());
    EXPECT_EQ((std::vector<std::string>{"start window=" + window, "run thread=other", "setStatus ", "stop flag=0"}),
              logged());
}

TEST_F(SplashOnWindow, PluginFailuresAreReportedAndKeepTheSplash)
{
    const std::string plugins = installation->folder(installation->installation(), "plug-ins");
    // A library without the entry point: a sensor plug-in.
    quvtest::InstallationEnvironment::copyPlugin("libtest_sensor.so", plugins, "libnoentry.so");
    ASSERT_TRUE(engine().Init(0));
    QuvSplash* running = manager()->splash();
    quvtest::NotifyCapture messages(osg::WARN);
    EXPECT_FALSE(engine().Splash_SetPlugin("noentry.dll"));
    EXPECT_TRUE(messages.hasLine("** ERROR: CreateQuvaneSplash() not defined for noentry.dll")) << messages.text();
    EXPECT_FALSE(engine().Splash_SetPlugin("missing.dll"));
    EXPECT_FALSE(engine().Splash_SetImage("missing.png"));
    EXPECT_TRUE(messages.hasLine("** ERROR: Failed to load splash screen image: 'missing.png'")) << messages.text();
    EXPECT_EQ(running, manager()->splash());
    EXPECT_TRUE(manager()->isRunning());
}

// Other script threads run while the image or the library is read, and see
// the splash as it was: it changes once they are held out again.
TEST_F(SplashOnWindow, OnlyTheFilesAreReadWithOtherScriptThreadsLetIn)
{
    const std::string plugins = installation->folder(installation->installation(), "plug-ins");
    quvtest::InstallationEnvironment::copyPlugin("libquvtestsplash.so", plugins, "libT.so");
    const std::string image = installation->data() + "/splash.png";
    osg::ref_ptr<osg::Image> pixels = new osg::Image;
    pixels->allocateImage(4, 4, 1, GL_RGB, GL_UNSIGNED_BYTE);
    ASSERT_TRUE(osgDB::writeImageFile(*pixels, image));
    ASSERT_TRUE(engine().Init(0));
    QuvSplash* first = manager()->splash();
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    std::vector<std::pair<QuvSplash*, bool>> seen;
    others->atClose = [&] { seen.emplace_back(manager()->splash(), manager()->hasImage()); };
    quvtest::IntrudingYield::Installed installed(others.get());

    ASSERT_TRUE(engine().Splash_SetPlugin("T.DLL"));
    EXPECT_EQ((std::vector<std::pair<QuvSplash*, bool>>{{first, false}}), seen);
    QuvSplash* plugin = manager()->splash();
    EXPECT_STREQ("Test splash", plugin->getName());

    seen.clear();
    ASSERT_TRUE(engine().Splash_SetImage(image.c_str()));
    EXPECT_EQ((std::vector<std::pair<QuvSplash*, bool>>{{plugin, false}}), seen);
    EXPECT_TRUE(manager()->hasImage());

    EXPECT_TRUE(engine().Splash_SetObject(new QuvDefaultSplash));
    EXPECT_EQ(2, others->brackets) << "the object is installed with every other script thread held out";
}

} // namespace
