// The built-in key handler on the engine's running window: the key table
// with its modifier rules and switches, the cluster reports, the messages to
// other clients of the X server, the screenshot file and the help-page
// lookup. Keys are sent through the event hub as the window would send them.

#include "core/EventIds.h"
#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "events/QuvEventManager.h"
#include "gui/QuvDefaultKeyHandler.h"
#include "platform/Thread.h"
#include "tests/gui/CaptureFiles.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/RecordingClusterHandler.h"
#include "tests/support/TempDir.h"

#include <osgDB/FileUtils>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <ostream>
#include <string>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvOptions& options() { return *QuvEngineState::get().options; }

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
constexpr int kEscape = 0xFF1B, kF3 = 0xFFC0, kF4 = 0xFFC1, kF6 = 0xFFC3, kF8 = 0xFFC5, kF9 = 0xFFC6;

void press(int key, int mask = 0) { QuvEventManager::get().sendEvent(KeyEvent(KEYDOWN_EVENT, key, 0.0, 0, mask)); }

// Another client of the X server that listens on the root window.
class RootListener
{
public:
    RootListener() : _display(XOpenDisplay(nullptr))
    {
        if (_display)
        {
            XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
            XSync(_display, False);
        }
    }
    ~RootListener()
    {
        if (_display)
            XCloseDisplay(_display);
    }
    bool open() const { return _display != nullptr; }

    // The data of the first ClientMessage of the type within the hang guard;
    // false when none came.
    bool waitFor(const char* type, long& first, long& second)
    {
        const Atom wanted = XInternAtom(_display, type, False);
        return quvtest::waitFor([&] {
            while (XPending(_display))
            {
                XEvent event;
                XNextEvent(_display, &event);
                if (event.type == ClientMessage && event.xclient.message_type == wanted &&
                    event.xclient.format == 32)
                {
                    first = event.xclient.data.l[0];
                    second = event.xclient.data.l[1];
                    return true;
                }
            }
            return false;
        }, 10.0);
    }
    // Whether any ClientMessage arrived after the server answered everything.
    bool anyMessage()
    {
        XSync(_display, False);
        bool seen = false;
        while (XPending(_display))
        {
            XEvent event;
            XNextEvent(_display, &event);
            seen = seen || event.type == ClientMessage;
        }
        return seen;
    }

private:
    Display* _display;
};

class DefaultKeys : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        RunningWindowTest::SetUp();
        if (!started())
            return;
        cluster = new quvtest::RecordingClusterHandler;
        engine().Cluster_SetHandler(cluster.get());
        QuvEventManager::get().addHandler(36, log.get(), 0);
        QuvEventManager::get().addHandler(KEYDOWN_EVENT, log.get(), -100);
    }
    void TearDown() override
    {
        if (!started())
            return;
        QuvEventManager::get().removeHandler(log.get());
        engine().Cluster_SetHandler(nullptr);
    }

    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster;
    osg::ref_ptr<quvtest::EventLog> log = new quvtest::EventLog;
};

TEST_F(DefaultKeys, F4CyclesTheOverlayAndF3TheDrawModeReportingToTheCluster)
{
    if (!started())
        return;
    std::vector<int> overlay;
    for (int i = 0; i < 3; ++i)
    {
        press(kF4, i == 1 ? kShift | kCtrl : 0); // any modifiers
        overlay.push_back(engine().Display_GetFramerate());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0}), overlay);
    EXPECT_EQ(overlay, cluster->framerates);

    const int before = engine().Display_GetDrawMode();
    press(kF3);
    const int after = engine().Display_GetDrawMode();
    EXPECT_NE(before, after);
    EXPECT_EQ((std::vector<int>{after}), cluster->drawModes);

    // Scripts see every key too: the handler never stops the event.
    EXPECT_EQ(4u, log->entries.size());
}

TEST_F(DefaultKeys, ZeroOptionsSwitchKeysOffAndKeyUpDoesNothing)
{
    if (!started())
        return;
    options().setInt("quv.default_key.framerate", 0);
    press(kF4);
    EXPECT_EQ(0, engine().Display_GetFramerate());
    options().setInt("quv.default_key.framerate", 1);
    QuvEventManager::get().sendEvent(KeyEvent(KEYUP_EVENT, kF4, 0.0, 0, 0));
    EXPECT_EQ(0, engine().Display_GetFramerate());

    options().setInt("quv.default_key.quit", 0);
    press(kEscape);
    EXPECT_FALSE(quvtest::viewer().getDone());
    EXPECT_TRUE(cluster->framerates.empty());
}

TEST_F(DefaultKeys, ShiftEscapeQuits)
{
    if (!started())
        return;
    press(kEscape, kShift);
    EXPECT_TRUE(quvtest::viewer().getDone());
}

TEST_F(DefaultKeys, AltIFloatsTheWindowAndTellsOtherClients)
{
    if (!started())
        return;
    RootListener listener;
    ASSERT_TRUE(listener.open());

    options().setInt("quv.default_key.interactive", 0);
    press('i', kAlt);
    EXPECT_EQ(0, engine().Display_GetFloat());
    press('I', kAlt | kShift); // Alt needs the exact mask
    EXPECT_EQ(0, engine().Display_GetFloat());
    EXPECT_FALSE(listener.anyMessage());

    options().setInt("quv.default_key.interactive", 1);
    press('I', kAlt);
    EXPECT_EQ(1, engine().Display_GetFloat());
    long pid = 0, second = -1;
    ASSERT_TRUE(listener.waitFor("QUVANE5_MESSAGE_ACTIVATE_INTERACTIVE", pid, second));
    EXPECT_EQ(quv::platform::currentProcessId(), pid);
    EXPECT_EQ(0, second);
}

TEST_F(DefaultKeys, CtrlF6AsksToDockTheScriptWindow)
{
    if (!started())
        return;
    RootListener listener;
    ASSERT_TRUE(listener.open());
    press(kF6);
    EXPECT_FALSE(listener.anyMessage());
    press(kF6, kCtrl);
    long pid = 0, second = -1;
    ASSERT_TRUE(listener.waitFor("QUVANE5_MESSAGE_DOCK_SCRIPT_WINDOW", pid, second));
    EXPECT_EQ(quv::platform::currentProcessId(), pid);
}

TEST_F(DefaultKeys, AltMFocusesTheMasterOnlyOnAClusterClient)
{
    if (!started())
        return;
    press('m', kAlt);
    engine().Cluster_SetID(1);
    press('M', kAlt);
    engine().Cluster_SetID(2);
    press('m', kCtrl);
    auto focusEvents = [this] {
        const std::vector<int> ids = log->ids();
        return std::count(ids.begin(), ids.end(), 36);
    };
    EXPECT_EQ(0, focusEvents());

    press('m', kAlt);
    EXPECT_EQ(1, focusEvents());
    engine().Cluster_SetID(0);
}

TEST_F(DefaultKeys, CtrlF9WritesOneWindowSizedBitmapInTheExecutionPath)
{
    if (!started())
        return;
    quvtest::TempDir folder;
    engine().App_SetExecutionPath(folder.path().c_str());
    const std::regex name("quvane-\\d{8}-\\d{9}\\.bmp");

    press(kF9, kCtrl | kShift);
    press(kF9);
    options().setInt("quv.default_key.capture_image", 0);
    press(kF9, kCtrl);
    quvtest::frame(engine());
    quvtest::frame(engine());
    EXPECT_TRUE(quvtest::filesMatching(folder.path(), name).empty());

    options().setInt("quv.default_key.capture_image", 1);
    press(kF9, kCtrl);
    quvtest::frame(engine());
    quvtest::frame(engine());
    const std::vector<std::string> files = quvtest::filesMatching(folder.path(), name);
    ASSERT_EQ(1u, files.size());
    int width = 0, height = 0;
    engine().Display_GetSize(width, height);
    const std::string bytes = quvtest::readFile(folder.file(files[0]));
    EXPECT_EQ(std::make_pair(width, height), quvtest::bitmapSize(bytes));
}

TEST_F(DefaultKeys, F8ReturnsTheViewToItsResetPose)
{
    if (!started())
        return;
    engine().View_SetTranslation(0, 1, 0, 2, 0, 0);
    engine().Event_SetResetViewHandler();
    engine().View_SetTranslation(0, 7, 7, 7, 0, 0);
    press(kF8, kCtrl);
    float t[3];
    engine().View_GetTranslation(0, t);
    EXPECT_NEAR(1.0f, t[0], 1e-4f);
    EXPECT_NEAR(2.0f, t[2], 1e-4f);
}

// The help page is decided at construction from the data path.
struct HelpCase
{
    const char* name;
    bool scriptPage;
    bool defaultPage;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const HelpCase& c) { return out << c.name; }

class HelpPage : public ::testing::TestWithParam<HelpCase>
{
};

TEST_P(HelpPage, TheScriptPageWinsOverTheDefaultOne)
{
    quvtest::TempDir folder;
    if (GetParam().scriptPage)
        folder.write("world.py.html", "<html></html>");
    if (GetParam().defaultPage)
        folder.write("quvhelp.html", "<html></html>");
    osgDB::FilePathList saved = osgDB::getDataFilePathList();
    osgDB::getDataFilePathList().push_front(folder.path());
    osg::ref_ptr<QuvDefaultKeyHandler> handler = new QuvDefaultKeyHandler("world.py.html");
    osgDB::setDataFilePathList(saved);
    EXPECT_EQ(GetParam().shown, handler->pageToShow());
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpPage,
                         ::testing::Values(HelpCase{"Neither", false, false, ""},
                                           HelpCase{"OnlyTheDefault", false, true, "quvhelp.html"},
                                           HelpCase{"OnlyTheScripts", true, false, "world.py.html"},
                                           HelpCase{"Both", true, true, "world.py.html"}),
                         [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.name); });

TEST(CaptureName, IsStampedToTheMillisecond)
{
    EXPECT_TRUE(std::regex_match(QuvDefaultKeyHandler::captureFileName(".avi"),
                                 std::regex("quvane-20\\d{6}-[0-2]\\d[0-5]\\d[0-6]\\d\\d{3}\\.avi")));
}

} // namespace
