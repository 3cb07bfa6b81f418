// The display, key and mouse members on an X server of the program's own
// (one 1280 x 1024 monitor): the start-up options before Init, the main
// window's size, fullscreen and monitor, the frame-rate overlay's mode, the
// draw mode, recording with its title suffix, the window under a point, the
// HTML viewer's queue and the view manager's focus window, and that the
// window's members let no other script thread in. Under CTest every test
// runs in a process of its own.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "tests/gui/HtmlQueueReader.h"
#include "media/QuvAVIRecorder.h"
#include "render/QuvMonitorList.h"
#include "render/QuvViewManager.h"
#include "render/QuvViewer.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/IntrudingYield.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/TempDir.h"

#include <osg/PolygonMode>
#include <osgDB/FileUtils>

#include <X11/Xatom.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvEngineState& state() { return QuvEngineState::get(); }
Display* display() { return quv::x11::display(); }

struct Geometry
{
    int x = -1, y = -1;
    unsigned width = 0, height = 0;
    bool operator==(const Geometry& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

Geometry geometry()
{
    Window root = 0;
    Geometry g;
    unsigned border = 0, depth = 0;
    XGetGeometry(display(), engine().Display_GetWindow(), &root, &g.x, &g.y, &g.width, &g.height, &border, &depth);
    return g;
}

std::string netWmName()
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* name = nullptr;
    XGetWindowProperty(display(), engine().Display_GetWindow(), XInternAtom(display(), "_NET_WM_NAME", False), 0, 256,
                       False, XInternAtom(display(), "UTF8_STRING", False), &type, &format, &count, &after, &name);
    std::string text = name ? std::string(reinterpret_cast<char*>(name), count) : std::string();
    if (name)
        XFree(name);
    return text;
}

// Frames until the window's geometry is the one given; whether it got there.
bool framesUntilGeometry(const Geometry& wanted)
{
    return quvtest::framesUntil(engine(), [&] { return geometry() == wanted; });
}

using DisplayFacade = quvtest::RunningWindowTest;

TEST(DisplayFacadeBeforeInit, WindowMembersKeepTheStartUpOptions)
{
    engine().Display_SetSize(1024, 768);
    int width = 0, height = 0;
    engine().Display_GetSize(width, height);
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);
    EXPECT_EQ(1024, engine().Option_GetInt("quv.window.width", 0));
    engine().Display_SetPos(20, 30);
    int x = 0, y = 0;
    engine().Display_GetPos(x, y);
    EXPECT_EQ(20, x);
    EXPECT_EQ(30, engine().Option_GetInt("quv.window.y", 0));

    quvtest::NotifyCapture log;
    engine().Display_StartRecording("movie.avi");
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Cannot begin recording until window is initialized"}, log.lines());
    EXPECT_FALSE(engine().Display_GetRecording());
    engine().Display_ShowHTML("http://example.invalid/", 7);
    bool queued = true;
    EXPECT_TRUE(quvtest::readHtmlQueue(&queued).empty());
    EXPECT_FALSE(queued) << "no queue without a window";
}

TEST_F(DisplayFacade, SizeFullscreenAndMonitors)
{
    if (!started())
        return;
    engine().Display_SetSize(-1, -1);
    EXPECT_TRUE(engine().Display_GetFullscreen());
    EXPECT_TRUE(framesUntilGeometry({0, 0, 1280, 1024}));
    engine().Display_SetSize(640, 480);
    EXPECT_FALSE(engine().Display_GetFullscreen());
    ASSERT_TRUE(quvtest::framesUntil(engine(), [] { return geometry().width == 640 && geometry().height == 480; }));

    int rect[4];
    engine().Display_SetFullscreenRectangle(10, 20, 300, 200);
    engine().Display_SetFullscreenMonitor(-1);
    engine().Display_SetFullscreen(1);
    engine().Display_GetFullscreenRectangle(rect[0], rect[1], rect[2], rect[3]);
    EXPECT_EQ((std::vector<int>{0, 0, 1280, 1024}), std::vector<int>(rect, rect + 4));
    engine().Display_SetFullscreen(0);

    // By name: part of monitor 1's name in another case; an unknown name changes nothing.
    const std::vector<QuvMonitorRecord>& monitors = QuvMonitorList::get().records();
    ASSERT_EQ(1u, monitors.size());
    std::string name(monitors[0].name.begin(), monitors[0].name.end());
    ASSERT_FALSE(name.empty());
    std::string part = name.substr(name.size() / 2);
    for (char& c : part)
        c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    engine().Display_SetFullscreenRectangle(10, 20, 300, 200);
    engine().Display_SetFullscreenMonitor("no such monitor");
    engine().Display_GetFullscreenRectangle(rect[0], rect[1], rect[2], rect[3]);
    EXPECT_EQ(300, rect[2]);
    engine().Display_SetFullscreenMonitor(part.c_str());
    engine().Display_GetFullscreenRectangle(rect[0], rect[1], rect[2], rect[3]);
    EXPECT_EQ((std::vector<int>{0, 0, 1280, 1024}), std::vector<int>(rect, rect + 4)) << part;
    EXPECT_EQ(1, engine().Display_GetFullscreenMonitor());
}

// The window's changes are requests to the X server that wait for no window
// thread: another script thread let in halfway would change the same window
// or its engine state under them.
TEST_F(DisplayFacade, WindowChangesLetNoOtherScriptThreadIn)
{
    if (!started())
        return;
    const std::pair<const char*, std::function<void()>> members[] = {
        {"Display_SetTitle", [] { engine().Display_SetTitle("other title"); }},
        {"Display_SetSize", [] { engine().Display_SetSize(640, 480); }},
        {"Display_SetSize fullscreen", [] { engine().Display_SetSize(-1, -1); }},
        {"Display_SetPos", [] { engine().Display_SetPos(20, 30); }},
        {"Display_SetFullscreen", [] { engine().Display_SetFullscreen(0); }},
        {"Display_SetFullscreenRectangle", [] { engine().Display_SetFullscreenRectangle(0, 0, 640, 480); }},
        {"Display_SetBorder", [] { engine().Display_SetBorder(0); }},
        {"Display_SetFloat", [] { engine().Display_SetFloat(1); }},
        {"Display_Activate", [] { engine().Display_Activate(); }},
    };
    osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
    quvtest::IntrudingYield::Installed installed(others.get());
    for (const auto& member : members)
    {
        SCOPED_TRACE(member.first);
        others->brackets = 0;
        member.second();
        EXPECT_EQ(0, others->brackets);
    }
}

TEST_F(DisplayFacade, FramerateAndDrawModesCycle)
{
    if (!started())
        return;
    EXPECT_EQ(0, engine().Display_GetFramerate());
    for (int expected : {1, 2, 0})
    {
        EXPECT_EQ(expected, engine().Display_SetFramerate(-1));
        EXPECT_EQ(expected, engine().Display_GetFramerate());
        EXPECT_EQ(expected != 0, engine().Stats_GetEnabled());
    }
    EXPECT_EQ(7, engine().Display_SetFramerate(7));
    EXPECT_EQ(7, engine().Display_SetFramerate(-1));
    engine().Display_SetFramerate(0);

    osg::StateSet* global = state().viewer->getGlobalStateSet();
    auto polygonMode = [global]() -> int {
        const auto* mode = dynamic_cast<const osg::PolygonMode*>(global->getAttribute(osg::StateAttribute::POLYGONMODE));
        return mode ? mode->getMode(osg::PolygonMode::FRONT_AND_BACK) : 0;
    };
    EXPECT_EQ(3, engine().Display_GetDrawMode());
    struct Step
    {
        int mode;
        int polygon;
    };
    for (const Step& step : {Step{1, GL_LINE}, Step{2, GL_POINT}, Step{3, 0}})
    {
        EXPECT_EQ(step.mode, engine().Display_SetDrawMode(-1));
        EXPECT_EQ(step.mode, engine().Display_GetDrawMode());
        EXPECT_EQ(step.polygon, polygonMode());
    }
    EXPECT_EQ(9, engine().Display_SetDrawMode(9));
}

TEST_F(DisplayFacade, RecordingShrinksTheWindowAndMarksTheTitle)
{
    if (!started())
        return;
    quvtest::TempDir folder;
    quvtest::ChangeDir inFolder(folder.path());
    engine().Display_SetTitle("movie test");
    engine().Display_SetSize(1280, 1024);
    ASSERT_TRUE(quvtest::framesUntil(engine(), [] { return state().lastWindowWidth == 1280; }));
    {
        quvtest::NotifyCapture log;
        engine().Display_StartRecording("movie.avi");
        EXPECT_TRUE(log.hasLine("** WARNING: Adjusting window to fit maximum recording size: 640x480"));
        EXPECT_TRUE(log.hasLine("** NOTIFY: Recording movie 'movie.avi' (640x480,30 fps)"));
    }
    EXPECT_TRUE(engine().Display_GetRecording());
    EXPECT_EQ(640, state().recorder->getWidth());
    EXPECT_EQ(480, state().recorder->getHeight());
    EXPECT_TRUE(quvtest::framesUntil(engine(), [] { return geometry().width == 640 && geometry().height == 480; }));
    EXPECT_EQ("movie test - *** RECORDING ***", netWmName());
    EXPECT_EQ("movie test", engine().Display_GetTitle());
    EXPECT_TRUE(quvtest::framesUntil(engine(), [] { return state().recorder->getFrameCount() > 0; }));

    engine().Display_StopRecording();
    EXPECT_FALSE(engine().Display_GetRecording());
    EXPECT_EQ("movie test", netWmName());

    quvtest::NotifyCapture log;
    engine().Display_StartRecording("/no/such/folder/movie.avi");
    EXPECT_TRUE(log.hasLine("** ERROR: Failed create video file: '/no/such/folder/movie.avi'"));
    EXPECT_FALSE(engine().Display_GetRecording());
}

TEST_F(DisplayFacade, SelectWindowAnswersTheWindowDrawnLast)
{
    if (!started())
        return;
    const int inner = engine().AddWindow(0);
    engine().Window_SetPos(inner, 0.25f, 0.75f, 0);
    engine().Window_SetSize(inner, 0.5f, 0.5f, 0);
    quvtest::frame(engine());
    EXPECT_EQ(inner, engine().Display_SelectWindow(0.5f, 0.5f, 0));
    EXPECT_EQ(0, engine().Display_SelectWindow(0.1f, 0.1f, 0));
    engine().Window_SetDrawOrder(0, 10);
    EXPECT_EQ(0, engine().Display_SelectWindow(0.5f, 0.5f, 0));
    EXPECT_EQ(-1, engine().Display_SelectWindow(1.5f, 0.5f, 0));
}

TEST_F(DisplayFacade, ShowHtmlNavigatesToTheWholeAbsolutePathCentred)
{
    if (!started())
        return;
    char folder[] = "/tmp/quv_html_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    ASSERT_EQ(0, chdir(folder));
    const std::string level(100, 'd');
    const std::string relative = level + "/" + level + "/" + level + "/page.html";
    ASSERT_TRUE(osgDB::makeDirectoryForFile(relative));
    std::ofstream(relative) << "<html></html>\n";
    char* here = realpath(".", nullptr);
    ASSERT_NE(nullptr, here);
    const std::string absolute = std::string(here) + "/" + relative;
    std::free(here);
    ASSERT_GT(relative.size(), 300u);

    // Earlier tests of the program may have resized the window.
    engine().Display_SetSize(800, 600);
    ASSERT_TRUE(quvtest::framesUntil(
        engine(), [] { return state().lastWindowWidth == 800 && state().lastWindowHeight == 600; }));
    // The build's installation has no viewer program: the start fails, the
    // commands wait in the queue.
    quvtest::NotifyCapture log;
    engine().Display_ShowHTML(relative.c_str(), 2 | 4);
    EXPECT_EQ(std::vector<std::string>{"** ERROR: Failed to create html viewer"}, log.lines());
    // 800 x 600 client: 0.667 of it, centred.
    EXPECT_EQ((std::vector<std::string>{"5 " + absolute, "2 533 400", "1 133 100", "3 0 1"}),
              quvtest::readHtmlQueue());

    // Centring alone keeps the size last sent; a URL goes as given; each
    // navigate clears the queue first, and so does hide.
    engine().Option_Set("quv.html.size", "200 100", false);
    engine().Display_ShowHTML("http://example.invalid/", 1);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/", "2 200 100", "3 1 1"}), quvtest::readHtmlQueue());
    engine().Option_Set("quv.html.size", "", false);
    engine().Display_ShowHTML("http://example.invalid/", 1 | 4);
    EXPECT_EQ((std::vector<std::string>{"5 http://example.invalid/", "1 300 250", "3 1 1"}), quvtest::readHtmlQueue());
    engine().Display_HideHTML();
    EXPECT_EQ(std::vector<std::string>{"4"}, quvtest::readHtmlQueue());
}

TEST_F(DisplayFacade, MouseFocusOverrideAndPositions)
{
    if (!started())
        return;
    QuvViewManager& manager = *state().context().viewManager;
    engine().Mouse_SetFocus(0, 0);
    EXPECT_EQ(nullptr, manager.window.get());
    engine().Mouse_SetFocus(0, -1);
    EXPECT_EQ(state().context().windows.get(0), manager.window.get());
    engine().Mouse_SetFocus(0, -1);
    EXPECT_EQ(nullptr, manager.window.get());
    engine().Mouse_SetFocus(0, 5);
    engine().Mouse_SetFocus(99, 0);
    EXPECT_NE(nullptr, manager.window.get());
    engine().Mouse_SetFocus(0, 0);
    EXPECT_EQ(nullptr, manager.window.get());

    engine().Mouse_SetOverride(-1);
    EXPECT_EQ(1, engine().Mouse_GetOverride());
    engine().Mouse_SetOverride(0);
    EXPECT_EQ(0, engine().Mouse_GetOverride());

    float x = 7.0f, y = 7.0f;
    engine().Mouse_GetPos(x, y, 3, false);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
    engine().Mouse_GetScale(x, y);
    EXPECT_EQ(1.0f, x);
    engine().Mouse_SetScale(2.0f, 0.5f);
    engine().Mouse_GetScale(x, y);
    EXPECT_EQ(2.0f, x);
    EXPECT_EQ(0.5f, y);
    EXPECT_EQ(2.0, engine().Mouse_GetAutoHideDelay());
    EXPECT_EQ('A', engine().Key_CodeToChar(engine().Key_CharToCode('a')));
}

} // namespace
