// The engine's one input handler: a second thread plays the window thread and
// calls the entry points; the main thread then sends UPDATE_EVENT through the
// hub and the standing input task at -40 delivers.

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvMousePointer.h"
#include "events/QuvEventManager.h"
#include "events/QuvInputHandler.h"
#include "render/QuvViewer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<quvtest::TempDir>();
        workingDir = std::make_unique<quvtest::ChangeDir>(folder->path());
        engine = Quv::instance(false);
        // Fed the same motions as the handler's own ballistics, from the same
        // start, it yields the accelerated motion the handler must report.
        shadow = quvmouse::createPointer();
        shadow->reset();
    }
    void TearDown() override
    {
        shadow = nullptr;
        Quv::instance(true);
        workingDir.reset();
        folder.reset();
    }
    static Quv* engine;
    static osg::ref_ptr<quvmouse::Pointer> shadow;
    std::unique_ptr<quvtest::TempDir> folder;
    std::unique_ptr<quvtest::ChangeDir> workingDir;
};
Quv* EngineEnvironment::engine = nullptr;
osg::ref_ptr<quvmouse::Pointer> EngineEnvironment::shadow;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

QuvViewer& viewer() { return *QuvEngineState::get().viewer; }
QuvInputHandler& input() { return *viewer().getRenderSurface()->getInputHandler(); }
QuvEventManager& hub() { return QuvEventManager::get(); }

// One delivered event, read through its typed getters.
struct Received
{
    int id;
    int key, button, mask;
    float x, y;
    int dx, dy, size, port;
    double time, elapsed;
};

class InputRecorder : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& e) override
    {
        events.push_back({e.id, e.getKey(), e.getButton(), e.getMask(), e.getX(), e.getY(), e.getDX(),
                          e.getDY(), e.getSize(), e.getPort(), e.getTime(), e.getElapsed()});
    }
    std::vector<Received> events;
};

const int kInputEvents[] = {KEYDOWN_EVENT,    KEYUP_EVENT,     KEY_CHAR_EVENT,     MOUSEDOWN_EVENT,
                            MOUSEUP_EVENT,    DOUBLE_CLICK_EVENT, MOUSEWHEEL_EVENT, MOUSE_MOVE_EVENT};

// Motion fed to the handler and to the shadow ballistics alike; the shadow
// sums what the handler should report as accelerated motion.
struct Motion
{
    void operator()(QuvInputHandler& in, int dx, int dy, double time)
    {
        in.addMouseMotion(dx, dy, time);
        if (dx == 0 && dy == 0)
            return;
        int ax = 0, ay = 0;
        EngineEnvironment::shadow->move(dx, dy, ax, ay);
        accelDX += ax;
        accelDY += ay;
    }
    int accelDX = 0, accelDY = 0;
};

// Where the mouse rests between cases: in a 101 x 51 window, 0.2, 0.2.
constexpr int kRestX = 20, kRestY = 10;

std::vector<int> ids(const std::vector<Received>& events)
{
    std::vector<int> out;
    for (const Received& e : events)
        out.push_back(e.id);
    return out;
}

class InputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder = new InputRecorder;
        for (int id : kInputEvents)
            hub().addHandler(id, recorder.get(), 100);
        reset();
    }

    // The handler before the render loop: the rest window and position, no
    // button or key down, nothing queued, not queueing.
    static void reset()
    {
        QuvInputHandler& in = input();
        in.setEnabled(false);
        in.setWindowSize(101, 51);
        for (int button : {1, 2, 4})
            in.mouseButtonUp(button, kRestX, kRestY, 0.0);
        for (int vk = 0; vk < 256; ++vk)
            in.keyUp(0, vk, 0, 0.0);
        in.setMousePosition(kRestX, kRestY, 0.0);
        in.clear();
    }

    void TearDown() override
    {
        for (int id : kInputEvents)
            hub().removeHandler(id, recorder.get());
    }

    // Runs the calls on a thread of their own, as the window thread would.
    static void fromWindowThread(const std::function<void(QuvInputHandler&)>& calls)
    {
        std::thread window([&calls] { calls(input()); });
        window.join();
    }

    // One frame's UPDATE_EVENT through the hub; answers what it delivered.
    std::vector<Received> frame()
    {
        recorder->events.clear();
        hub().sendEvent(UpdateEvent(++frameNumber, 0.016, 0.0));
        return recorder->events;
    }

    osg::ref_ptr<InputRecorder> recorder;
    int frameNumber = 0;
};

// Each case: whether the render loop began, the window thread's calls per
// frame, and the check of what each frame delivered.
struct InputCase
{
    std::string name;
    bool loopBegan;
    std::vector<std::function<void(QuvInputHandler&, Motion&)>> frames;
    std::function<void(const std::vector<std::vector<Received>>&, const Motion&)> check;
};

std::vector<InputCase> inputCases()
{
    using F = std::vector<std::vector<Received>>;
    return {
        {"several motions merge into one move",
         true,
         {[](QuvInputHandler& in, Motion& m) {
             m(in, 3, -2, 1.0);
             in.setMousePosition(50, 25, 1.5);
             m(in, 4, 5, 2.0);
             m(in, 0, 0, 2.5); // ignored
         }},
         [](const F& f, const Motion& m) {
             ASSERT_EQ(std::vector<int>{MOUSE_MOVE_EVENT}, ids(f[0]));
             const Received& e = f[0][0];
             EXPECT_EQ(7, e.dx);
             EXPECT_EQ(3, e.dy);
             EXPECT_EQ(m.accelDX, e.size);
             EXPECT_EQ(m.accelDY, e.port);
             EXPECT_DOUBLE_EQ(1.0, e.time) << "the first motion's time";
             EXPECT_FLOAT_EQ(0.5f, e.x);
             EXPECT_FLOAT_EQ(0.5f, e.y);
             EXPECT_EQ(0, e.mask);
             const QuvInputHandler::MouseState& last = input().getLastUpdateState();
             EXPECT_EQ(50, last.x);
             EXPECT_EQ(25, last.y);
             EXPECT_EQ(7, last.rawDX);
             EXPECT_EQ(0, input().getCurrentState().rawDX) << "the sums start again";
         }},
        {"a position change without motion still moves; no change sends nothing",
         true,
         {[](QuvInputHandler& in, Motion&) { in.setMousePosition(50, 25, 3.0); },
          [](QuvInputHandler& in, Motion&) { in.setMousePosition(50, 25, 4.0); }},
         [](const F& f, const Motion&) {
             ASSERT_EQ(std::vector<int>{MOUSE_MOVE_EVENT}, ids(f[0]));
             EXPECT_EQ(0, f[0][0].dx);
             EXPECT_EQ(0, f[0][0].dy);
             EXPECT_DOUBLE_EQ(3.0, f[0][0].time);
             EXPECT_TRUE(f[1].empty());
         }},
        {"a press before a move in one frame is delivered after it",
         true,
         {[](QuvInputHandler& in, Motion& m) {
             in.mouseButtonDown(1, kRestX, kRestY, 1.0);
             m(in, 2, 2, 1.1);
         }},
         [](const F& f, const Motion&) {
             EXPECT_EQ((std::vector<int>{MOUSE_MOVE_EVENT, MOUSEDOWN_EVENT}), ids(f[0]));
             EXPECT_EQ(1, f[0][0].mask) << "the move carries the buttons held";
         }},
        {"a double click, then its release",
         true,
         {[](QuvInputHandler& in, Motion&) { in.mouseDoubleClick(1, kRestX, kRestY, 1.0); },
          [](QuvInputHandler& in, Motion&) { in.mouseButtonUp(1, kRestX, kRestY, 1.2); }},
         [](const F& f, const Motion&) {
             ASSERT_EQ((std::vector<int>{MOUSEDOWN_EVENT, DOUBLE_CLICK_EVENT}), ids(f[0]));
             for (const Received& e : f[0])
             {
                 EXPECT_EQ(1, e.button);
                 EXPECT_EQ(1, e.mask);
                 EXPECT_FLOAT_EQ(0.2f, e.x);
                 EXPECT_FLOAT_EQ(0.2f, e.y);
                 EXPECT_DOUBLE_EQ(1.0, e.time);
             }
             ASSERT_EQ(std::vector<int>{MOUSEUP_EVENT}, ids(f[1]));
             EXPECT_EQ(1, f[1][0].button);
             EXPECT_EQ(0, f[1][0].mask);
         }},
        {"left then right, then left released",
         true,
         {[](QuvInputHandler& in, Motion&) {
             in.mouseButtonDown(1, kRestX, kRestY, 1.0);
             in.mouseButtonDown(4, kRestX, kRestY, 1.1);
             in.mouseButtonUp(1, kRestX, kRestY, 1.2);
         }},
         [](const F& f, const Motion&) {
             ASSERT_EQ((std::vector<int>{MOUSEDOWN_EVENT, MOUSEDOWN_EVENT, MOUSEUP_EVENT}), ids(f[0]));
             EXPECT_EQ(1, f[0][0].mask);
             EXPECT_EQ(5, f[0][1].mask);
             EXPECT_EQ(4, f[0][2].mask);
             EXPECT_EQ(1, f[0][2].button);
             EXPECT_EQ(4, input().getLastUpdateState().buttonMask);
         }},
        {"wheel notches",
         true,
         {[](QuvInputHandler& in, Motion&) {
             in.mouseWheel(1.0, 1.0);
             in.mouseWheel(-1.0, 1.1);
             in.mouseWheel(0.25, 1.2);
         }},
         [](const F& f, const Motion&) {
             ASSERT_EQ(3u, f[0].size());
             EXPECT_EQ(MOUSEWHEEL_EVENT, f[0][0].id);
             EXPECT_DOUBLE_EQ(1.0, f[0][0].elapsed);
             EXPECT_DOUBLE_EQ(-1.0, f[0][1].elapsed);
             EXPECT_DOUBLE_EQ(0.25, f[0][2].elapsed);
             EXPECT_DOUBLE_EQ(1.2, f[0][2].time);
         }},
        {"keys and characters in arrival order",
         true,
         {[](QuvInputHandler& in, Motion&) {
             in.keyDown('a', 65, 3, 1.0);
             in.keyChar(0x80989FF0u, 1, 1.1); // U+1F600 as F0 9F 98 80, first byte lowest
             in.mouseWheel(1.0, 1.15);
             in.keyUp('a', 65, 0, 1.2);
         }},
         [](const F& f, const Motion&) {
             ASSERT_EQ((std::vector<int>{KEYDOWN_EVENT, KEY_CHAR_EVENT, MOUSEWHEEL_EVENT, KEYUP_EVENT}),
                       ids(f[0]));
             EXPECT_EQ('a', f[0][0].key);
             EXPECT_EQ(65, f[0][0].button);
             EXPECT_EQ(3, f[0][0].mask);
             EXPECT_DOUBLE_EQ(1.0, f[0][0].time);
             EXPECT_EQ(0x80989FF0u, static_cast<unsigned>(f[0][1].key));
             EXPECT_EQ(0, f[0][1].button);
             EXPECT_EQ(1, f[0][1].mask);
             EXPECT_FALSE(input().isKeyDown(65));
         }},
        {"before the render loop state changes but nothing is queued",
         false,
         {[](QuvInputHandler& in, Motion&) {
             in.keyDown('a', 65, 0, 1.0);
             in.keyChar('a', 0, 1.0);
             in.mouseButtonDown(2, kRestX, kRestY, 1.1);
             in.mouseWheel(1.0, 1.2);
         }},
         [](const F& f, const Motion&) {
             EXPECT_TRUE(f[0].empty());
             EXPECT_TRUE(input().isKeyDown(65));
             EXPECT_EQ(2, input().getCurrentState().buttonMask);
         }},
        {"a virtual key above 255 is queued with the table untouched",
         true,
         {[](QuvInputHandler& in, Motion&) {
             in.keyDown('x', 300, 0, 1.0);
             in.keyDown('y', -1, 0, 1.1);
         }},
         [](const F& f, const Motion&) {
             ASSERT_EQ((std::vector<int>{KEYDOWN_EVENT, KEYDOWN_EVENT}), ids(f[0]));
             EXPECT_EQ(300, f[0][0].button);
             EXPECT_FALSE(input().isKeyDown(300));
             EXPECT_FALSE(input().isKeyDown(300 & 0xFF)) << "no wrap into the table";
             for (int vk = 0; vk < 256; ++vk)
                 EXPECT_FALSE(input().isKeyDown(vk)) << vk;
         }},
        {"a 1 x 1 window normalises to 0",
         true,
         {[](QuvInputHandler& in, Motion&) {
             in.setWindowSize(1, 1);
             in.setMousePosition(5, 7, 1.0);
             in.mouseButtonDown(1, 3, 4, 1.1);
         }},
         [](const F& f, const Motion&) {
             ASSERT_EQ((std::vector<int>{MOUSE_MOVE_EVENT, MOUSEDOWN_EVENT}), ids(f[0]));
             for (const Received& e : f[0])
             {
                 EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y));
                 EXPECT_EQ(0.0f, e.x);
                 EXPECT_EQ(0.0f, e.y);
             }
         }},
    };
}

TEST_F(InputTest, DeliversTheFramesInput)
{
    for (const InputCase& c : inputCases())
    {
        SCOPED_TRACE(c.name);
        reset();
        if (c.loopBegan)
            viewer().beginRenderLoop();
        Motion motion;
        std::vector<std::vector<Received>> frames;
        for (const auto& calls : c.frames)
        {
            fromWindowThread([&](QuvInputHandler& in) { calls(in, motion); });
            frames.push_back(frame());
        }
        c.check(frames, motion);
    }
}

TEST_F(InputTest, ClosingTheWindowSetsTheEnginesDoneFlag)
{
    EXPECT_FALSE(EngineEnvironment::engine->Done());
    fromWindowThread([](QuvInputHandler& in) { in.setWindowClosed(); });
    EXPECT_TRUE(EngineEnvironment::engine->Done());
    EXPECT_TRUE(input().isClosed());
    viewer().setDone(false);
}

TEST_F(InputTest, ClickEventsForTheGUI)
{
    std::unique_ptr<quv::Event> down(QuvInputHandler::makeMouseDownEvent(4, 0.25f, 0.75f));
    std::unique_ptr<quv::Event> up(QuvInputHandler::makeMouseUpEvent(4, 0.25f, 0.75f));
    EXPECT_EQ(MOUSEDOWN_EVENT, down->id);
    EXPECT_EQ(4, down->getMask());
    EXPECT_EQ(MOUSEUP_EVENT, up->id);
    EXPECT_EQ(0, up->getMask());
    for (const quv::Event* e : {down.get(), up.get()})
    {
        EXPECT_EQ(4, e->getButton());
        EXPECT_FLOAT_EQ(0.25f, e->getX());
        EXPECT_FLOAT_EQ(0.75f, e->getY());
    }
}

// The window thread hammers the entry points while the main thread updates:
// nothing may be lost, doubled or reordered, and a frame never carries more
// than one merged move.
TEST_F(InputTest, StressedFromTheWindowThreadWhileUpdating)
{
    viewer().beginRenderLoop();
    constexpr int kCalls = 100000;
    std::vector<std::pair<int, double>> expected; // (event id, time) of every queued event
    expected.reserve(kCalls);
    int rawDX = 0;
    std::atomic<bool> finished{false};
    std::thread window([&] {
        QuvInputHandler& in = input();
        Motion motion;
        for (int i = 0; i < kCalls; ++i)
        {
            double t = static_cast<double>(i + 1);
            switch (i % 6)
            {
            case 0: in.keyDown(i, i % 256, 0, t); expected.push_back({KEYDOWN_EVENT, t}); break;
            case 1: in.mouseButtonDown(1, kRestX, kRestY, t); expected.push_back({MOUSEDOWN_EVENT, t}); break;
            case 2: motion(in, 1, -1, t); rawDX += 1; break;
            case 3: in.mouseButtonUp(1, kRestX, kRestY, t); expected.push_back({MOUSEUP_EVENT, t}); break;
            case 4: in.keyUp(i, (i - 4) % 256, 0, t); expected.push_back({KEYUP_EVENT, t}); break;
            case 5: in.mouseWheel(1.0, t); expected.push_back({MOUSEWHEEL_EVENT, t}); break;
            }
        }
        finished.store(true);
    });

    std::vector<std::pair<int, double>> delivered;
    delivered.reserve(kCalls);
    int movedDX = 0;
    int framesWithTwoMoves = 0;
    auto collect = [&] {
        int moves = 0;
        for (const Received& e : frame())
        {
            if (e.id == MOUSE_MOVE_EVENT)
            {
                ++moves;
                movedDX += e.dx;
            }
            else
                delivered.push_back({e.id, e.time});
        }
        if (moves > 1)
            ++framesWithTwoMoves;
    };
    while (!finished.load())
        collect();
    window.join();
    collect();

    EXPECT_EQ(0, framesWithTwoMoves);
    EXPECT_EQ(rawDX, movedDX);
    ASSERT_EQ(expected.size(), delivered.size());
    EXPECT_TRUE(expected == delivered) << "every press and key exactly once, in order";
}

} // namespace
