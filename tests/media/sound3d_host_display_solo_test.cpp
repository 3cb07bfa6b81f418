// The 3D sound host on a running window, with the stand-in engine plug-in
// (libsound3d_test.so) whose log shows every call the host made: loading,
// placing sounds at their nodes and the listener at the view each frame,
// reusing and freeing sound ids, the actions, load failures, replacing the
// engine and the debug overlay.

#include "core/EventIds.h"
#include "core/QuvGlobalState.h"
#include "media/QuvSound3DDebugger.h"
#include "media/QuvSound3DManager.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/scene/InstallationEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install();

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

const char* const kEngine = "sound3d_test.dll";

class Sound3DHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        if (!engine().IsInitialized())
        {
            ASSERT_TRUE(engine().Init(0));
            engine().BeginRenderLoop();
        }
        _log = installation->data() + "/plugin.log";
        std::remove(_log.c_str());
        setenv("QUV_TEST_PLUGIN_LOG", _log.c_str(), 1);
        unsetenv("QUV_TEST_SOUND3D_FAIL");
    }
    void TearDown() override { engine().Engine_LoadSound3D(""); }

    static void installPlugin()
    {
        quvtest::InstallationEnvironment::copyPlugin(
            "libsound3d_test.so", installation->folder(installation->installation(), "plug-ins"));
    }

    // The plug-in's log lines since the last call.
    std::vector<std::string> calls()
    {
        std::ifstream in(_log);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        std::vector<std::string> fresh(lines.begin() + std::min(_seen, lines.size()), lines.end());
        _seen = lines.size();
        return fresh;
    }

    // The 16 numbers of the last line starting with the prefix; empty when none.
    static std::vector<float> matrixOf(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<float> values;
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
            {
                values.clear();
                std::istringstream in(line.substr(prefix.size()));
                float value;
                while (in >> value)
                    values.push_back(value);
            }
        return values;
    }

    // The logged numbers have six significant digits.
    static void expectNear(const std::vector<float>& expected, const std::vector<float>& logged)
    {
        ASSERT_EQ(expected.size(), logged.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(expected[i], logged[i], 1e-5f) << "element " << i;
    }

    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string _log;
    std::size_t _seen = 0;
};

TEST_F(Sound3DHost, LoadsTheEngineAndMovesTheSoundWithItsNode)
{
    installPlugin();
    quvtest::NotifyCapture messages(osg::NOTICE);
    engine().Engine_LoadSound3D(kEngine);
    const int node = engine().AddGroup(0, -1);
    engine().Node_SetTranslation(node, 2.0f, 3.0f, -4.0f, 0);
    const int id = engine().Node_PlaySound(node, "", "bell.wav", 1);
    ASSERT_GE(id, 0);
    EXPECT_TRUE(messages.hasLine("** NOTIFY: 3D sound engine loaded: Sound3D test engine"));
    auto first = calls();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ("init hwnd=" + std::to_string(engine().Display_GetWindow()), first[0]);
    EXPECT_NE(0ul, engine().Display_GetWindow());
    EXPECT_EQ("createSound file=bell.wav", first[1]);
    EXPECT_EQ("loop " + std::to_string(id) + " 0", first.back());

    quvtest::frame(engine());
    const auto before = matrixOf(calls(), "setMatrix " + std::to_string(id) + " ");
    ASSERT_EQ(16u, before.size());
    engine().Node_SetTranslation(node, 3.0f, 3.0f, -4.0f, 0);
    quvtest::frame(engine());
    const auto after = matrixOf(calls(), "setMatrix " + std::to_string(id) + " ");
    ASSERT_EQ(16u, after.size());
    EXPECT_FLOAT_EQ(1.0f, after[12] - before[12]);
    EXPECT_FLOAT_EQ(0.0f, after[13] - before[13]);
    EXPECT_FLOAT_EQ(0.0f, after[14] - before[14]);
    EXPECT_EQ(1, messages.countLine("** NOTIFY: 3D sound engine loaded: Sound3D test engine")) << "loaded once";
    EXPECT_TRUE(QuvGlobalState::get().getCapturedNames().empty()) << "capture is off";
}

TEST_F(Sound3DHost, ListenerFollowsTheViewOfWindowZeroWhileASoundPlays)
{
    installPlugin();
    engine().Engine_LoadSound3D(kEngine);
    const int view = engine().Window_GetView(0);
    engine().View_SetTranslation(view, 1.0f, 2.0f, 3.0f, 0, 0);
    engine().View_SetRotationEuler(view, 30.0f, 10.0f, 0.0f, 0, 0);
    const int id = engine().Node_PlaySound(engine().AddGroup(0, -1), "", "bell.wav", 0);
    calls();
    quvtest::frame(engine());
    float expected[16];
    engine().Window_GetViewMatrix(0, expected, 3);
    auto lines = calls();
    expectNear(std::vector<float>(expected, expected + 16), matrixOf(lines, "listener "));
    EXPECT_EQ("update", lines.back());

    engine().Option_Set("sound3d.useViewRotation", "0", false);
    quvtest::frame(engine());
    const auto translationOnly = matrixOf(calls(), "listener ");
    std::vector<float> wanted = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, expected[12], expected[13], expected[14], 1};
    expectNear(wanted, translationOnly);

    engine().Sound3D_Perform(id, 2, 0.0f, 0.0f, 0.0f);
    calls();
    quvtest::frame(engine());
    EXPECT_EQ(std::vector<std::string>{"update"}, calls()) << "no sound active: nothing placed, no listener";
}

TEST_F(Sound3DHost, SoundsAreReusedPerNodeSubNodeAndFileAndFreedWithTheirNode)
{
    installPlugin();
    engine().Engine_LoadSound3D(kEngine);
    const int node = engine().AddGroup(0, -1);
    const int other = engine().AddGroup(0, -1);
    const int bell = engine().Node_PlaySound(node, "", "bell.wav", 2);
    EXPECT_EQ(bell, engine().Node_PlaySound(node, nullptr, "bell.wav", 2));
    const int horn = engine().Node_PlaySound(node, "", "horn.wav", 2);
    const int part = engine().Node_PlaySound(node, "part", "bell.wav", 2);
    const int elsewhere = engine().Node_PlaySound(other, "", "bell.wav", 2);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), (std::vector<int>{bell, horn, part, elsewhere}));
    EXPECT_STREQ("horn.wav", engine().Sound3D_GetFilename(horn));

    calls();
    engine().Node_Remove(node, false);
    const auto released = calls();
    for (int id : {bell, horn, part})
    {
        EXPECT_TRUE(has(released, "release sound " + std::to_string(id))) << id;
        EXPECT_EQ(nullptr, engine().Sound3D_GetFilename(id));
    }
    EXPECT_STREQ("bell.wav", engine().Sound3D_GetFilename(elsewhere));
    EXPECT_EQ(bell, engine().Node_PlaySound(other, "", "gong.wav", 2)) << "the oldest freed id";
    EXPECT_EQ(-1, engine().Node_PlaySound(node, "", "bell.wav", 0)) << "the node is gone";
}

TEST_F(Sound3DHost, ActionsAndCommandsReachTheSound)
{
    installPlugin();
    engine().Engine_LoadSound3D(kEngine);
    const int id = engine().Node_PlaySound(engine().AddGroup(0, -1), "", "bell.wav", 3);
    const std::string n = std::to_string(id);
    calls();
    engine().Sound3D_Perform(id, 5, 1.0f, 2.0f, 3.0f);
    engine().Sound3D_Perform(id + 7, 0, 1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(calls().empty()) << "action 5 and an unknown id do nothing";
    engine().Sound3D_Perform(id, 12, 1.0f, 2.0f, 3.0f);
    engine().Sound3D_Perform(id, 13, 4.0f, 0.0f, 0.0f);
    engine().Sound3D_Perform(id, 14, 5.0f, 0.0f, 0.0f);
    engine().Sound3D_Perform(id, 3, 6.0f, 0.0f, 0.0f);
    engine().Sound3D_Perform(id, 2, 7.0f, 0.0f, 0.0f);
    quv::Data data;
    engine().Sound3D_Command(id, data);
    engine().Sound3D_CommandEngine(data);
    EXPECT_EQ((std::vector<std::string>{"action12 " + n + " 1 2 3", "action13 " + n + " 4", "action14 " + n + " 5",
                                        "pause " + n + " 6", "stop " + n + " 7", "command " + n, "command engine"}),
              calls());
    engine().Sound3D_Perform(id, 0, 8.0f, 0.0f, 0.0f);
    const auto played = calls();
    ASSERT_EQ(2u, played.size());
    EXPECT_EQ(0u, played[0].rfind("setMatrix " + n + " ", 0)) << "placed before playing";
    EXPECT_EQ("play " + n + " 8", played[1]);
    EXPECT_EQ(1.5f, engine().Sound3D_GetTime(id));
    EXPECT_EQ(4.0f, engine().Sound3D_GetDuration(id));
    EXPECT_EQ(1, engine().Sound3D_GetState(id));
    EXPECT_EQ(0, engine().Sound3D_GetState(id + 7));
    engine().Sound3D_Remove(id);
    EXPECT_EQ(std::vector<std::string>{"release sound " + n}, calls());
}

TEST_F(Sound3DHost, ALibraryThatIsMissingIsNeverTakenFromTheWorkingFolder)
{
    quvtest::InstallationEnvironment::copyPlugin("libsound3d_test.so", installation->working());
    quvtest::NotifyCapture messages(osg::WARN);
    engine().Engine_LoadSound3D(kEngine);
    const int node = engine().AddGroup(0, -1);
    EXPECT_EQ(-1, engine().Node_PlaySound(node, "", "bell.wav", 0));
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Failed to load plug-in: 'sound3d_test.dll'",
                                        "** ERROR: Failed to load 3d sound engine: sound3d_test.dll"}),
              messages.lines());
    EXPECT_EQ(-1, engine().Node_PlaySound(node, "", "bell.wav", 0));
    EXPECT_EQ(2u, messages.lines().size()) << "not tried again until a name is stored anew";
    EXPECT_FALSE(quvtest::InstallationEnvironment::mappedIntoProcess(installation->working() + "/libsound3d_test.so"));
    EXPECT_EQ(0.0f, engine().Sound3D_GetTime(0));
    EXPECT_EQ(nullptr, engine().Sound3D_GetFilename(0));
}

TEST_F(Sound3DHost, EngineFailuresAreReportedWithTheLibraryName)
{
    installPlugin();
    const int node = engine().AddGroup(0, -1);
    const std::pair<const char*, const char*> cases[] = {
        {"create", "** ERROR: Failed to create 3d sound engine: sound3d_test.dll"},
        {"init", "** ERROR: Failed to initialize 3d sound engine: sound3d_test.dll"},
    };
    for (const auto& c : cases)
    {
        setenv("QUV_TEST_SOUND3D_FAIL", c.first, 1);
        quvtest::NotifyCapture messages(osg::WARN);
        engine().Engine_LoadSound3D(kEngine);
        EXPECT_EQ(-1, engine().Node_PlaySound(node, "", "bell.wav", 0)) << c.first;
        EXPECT_EQ(std::vector<std::string>{c.second}, messages.lines());
    }
    EXPECT_TRUE(has(calls(), "release engine")) << "the engine that failed to start is released";
    setenv("QUV_TEST_SOUND3D_FAIL", "sound", 1);
    engine().Engine_LoadSound3D(kEngine);
    EXPECT_EQ(-1, engine().Node_PlaySound(node, "", "bell.wav", 0)) << "no sound made";
}

TEST_F(Sound3DHost, ReplacingTheEngineReleasesItsSoundsBeforeItsLibrary)
{
    installPlugin();
    engine().Engine_LoadSound3D(kEngine);
    const int node = engine().AddGroup(0, -1);
    const int id = engine().Node_PlaySound(node, "", "bell.wav", 1);
    calls();
    engine().Engine_LoadSound3D(kEngine);
    EXPECT_EQ((std::vector<std::string>{"release sound " + std::to_string(id), "release engine"}), calls());
    EXPECT_EQ(nullptr, QuvSound3DManager::find());
    EXPECT_EQ(0, engine().Node_PlaySound(node, "", "bell.wav", 1)) << "a new host starts over";
    EXPECT_EQ("init hwnd=" + std::to_string(engine().Display_GetWindow()), calls().front());
    quvtest::frame(engine());
}

TEST_F(Sound3DHost, DebugOverlayMarksThePlayingSounds)
{
    installPlugin();
    engine().Sound3D_SetDebug(-1);
    engine().Sound3D_SetDebug(-1);
    EXPECT_FALSE(engine().Sound3D_GetDebug());
    engine().Sound3D_SetDebug(1);
    engine().Engine_LoadSound3D(kEngine);
    const int node = engine().AddGroup(0, -1);
    // The overlay draws in clip space: the sound at x 0.5, y 0.25 marks that point.
    engine().Node_SetTranslation(node, 0.5f, 0.25f, 0.0f, 0);
    ASSERT_GE(engine().Node_PlaySound(node, "", "bell.wav", 1), 0);
    QuvSound3DDebugger* debugger = QuvSound3DManager::find()->debugger();
    ASSERT_NE(nullptr, debugger);
    EXPECT_EQ(1u, debugger->camera()->getNumParents());

    float size[2] = {0, 0};
    engine().Window_GetSize(0, size, 1);
    const int x = static_cast<int>((0.5f + 1.0f) / 2.0f * size[0]);
    const int y = static_cast<int>((0.25f + 1.0f) / 2.0f * size[1]);
    osg::ref_ptr<quvtest::PixelReader> reader = new quvtest::PixelReader({{x, y}, {x + 20, y + 20}});
    reader->listen();
    quvtest::frame(engine());
    reader->stop();
    ASSERT_EQ(1u, debugger->drawable()->points().size());
    EXPECT_EQ(osg::Vec3(0.5f, 0.25f, 0.0f), debugger->drawable()->points()[0]);
    ASSERT_EQ(2u, reader->pixels.size());
    EXPECT_TRUE(quvtest::sameColour({77, 140, 250}, reader->pixels[0])) << "the marker's centre";

    // The same marker drawn as a quad placed in window coordinates.
    debugger->drawable()->setUseQuads(true);
    reader->listen();
    quvtest::frame(engine());
    reader->stop();
    ASSERT_EQ(2u, reader->pixels.size());
    EXPECT_TRUE(quvtest::sameColour({77, 140, 250}, reader->pixels[0])) << "the quad's centre";

    osg::ref_ptr<osg::Camera> camera = debugger->camera();
    engine().Sound3D_SetDebug(0);
    EXPECT_EQ(nullptr, QuvSound3DManager::find()->debugger());
    EXPECT_EQ(0u, camera->getNumParents()) << "the camera left the overlay";
}

} // namespace
