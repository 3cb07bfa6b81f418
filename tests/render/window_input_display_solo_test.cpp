// Keyboard and mouse input typed with XTest into the engine's window on an X
// server of the test program's own, as the input handler delivers it frame
// by frame.

#include "core/EventIds.h"
#include "core/Quv.h"
#include "events/QuvEventManager.h"
#include "render/QuvViewer.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
Display* display() { return quv::x11::display(); }
using quvtest::EventLog;
using quvtest::surface;
using quvtest::viewer;

class WindowInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quvtest::PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        ASSERT_TRUE(engine().Init(0));
        engine().BeginRenderLoop();
        window = surface().getWindow();
        // The window takes the focus when it is made; typed keys go to it.
        ASSERT_TRUE(quvtest::waitFor([this] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display(), &focus, &revert);
            return focus == window;
        }));
        moveTo(100, 100);
        for (int id : {KEYDOWN_EVENT, KEYUP_EVENT, KEY_CHAR_EVENT, MOUSEDOWN_EVENT, MOUSEUP_EVENT, DOUBLE_CLICK_EVENT,
                       MOUSEWHEEL_EVENT, MOUSE_MOVE_EVENT})
            QuvEventManager::get().addHandler(id, log.get(), 0);
        settle();
        log->entries.clear();
    }
    void TearDown() override
    {
        if (log)
            QuvEventManager::get().removeHandler(log.get());
    }

    // Moves the pointer to a point of the window (window pixels, y down).
    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display(), 0, x, y, CurrentTime);
        XSync(display(), False);
    }
    void key(KeySym symbol, bool down)
    {
        XTestFakeKeyEvent(display(), XKeysymToKeycode(display(), symbol), down ? True : False, CurrentTime);
        XSync(display(), False);
    }
    void tap(KeySym symbol)
    {
        key(symbol, true);
        key(symbol, false);
    }
    void click(unsigned button)
    {
        XTestFakeButtonEvent(display(), button, True, CurrentTime);
        XTestFakeButtonEvent(display(), button, False, CurrentTime);
        XSync(display(), False);
    }
    // Frames until the log holds `count` entries of the id (at most a few seconds).
    bool framesUntil(int id, std::size_t count)
    {
        return quvtest::framesUntil(engine(), [&] {
            std::size_t seen = 0;
            for (const EventLog::Entry& entry : log->entries)
                seen += entry.id == id ? 1 : 0;
            return seen >= count;
        });
    }
    // Gives the window thread a moment with what was sent so far, then runs a frame.
    void settle()
    {
        XSync(display(), False);
        quv::platform::sleepSeconds(0.05);
        quvtest::frame(engine());
    }
    std::vector<EventLog::Entry> only(int id) const
    {
        std::vector<EventLog::Entry> out;
        for (const EventLog::Entry& entry : log->entries)
            if (entry.id == id)
                out.push_back(entry);
        return out;
    }

    unsigned long window = 0;
    osg::ref_ptr<EventLog> log = new EventLog;
};

struct KeyCase
{
    KeySym keysym;
    int symbol;
    int virtualKey;
};

TEST_F(WindowInput, KeysArriveWithSymbolAndVirtualKey)
{
    const KeyCase cases[] = {
        {XK_KP_Enter, 0xFF8D, 0xE8}, {XK_Control_R, 0xFFE4, 0xA3}, {XK_KP_7, 0xFFB7, 0x67}, {XK_Home, 0xFF50, 0x24}};
    for (const KeyCase& c : cases)
    {
        log->entries.clear();
        tap(c.keysym);
        ASSERT_TRUE(framesUntil(KEYUP_EVENT, 1)) << "keysym " << c.keysym;
        std::vector<EventLog::Entry> downs = only(KEYDOWN_EVENT);
        ASSERT_EQ(1u, downs.size());
        EXPECT_EQ(c.symbol, downs[0].key);
        EXPECT_EQ(c.virtualKey, downs[0].button);
        EXPECT_EQ(c.virtualKey, only(KEYUP_EVENT)[0].button);
    }
}

TEST_F(WindowInput, ShiftedDigitTypesItsCharacter)
{
    key(XK_Shift_L, true);
    tap(XK_1);
    key(XK_Shift_L, false);
    ASSERT_TRUE(framesUntil(KEYUP_EVENT, 2));
    std::vector<EventLog::Entry> downs = only(KEYDOWN_EVENT);
    ASSERT_EQ(2u, downs.size());
    EXPECT_EQ(0xFFE1, downs[0].key);
    EXPECT_EQ(0x21, downs[1].key);
    EXPECT_EQ(0x31, downs[1].button);
    EXPECT_EQ(1, downs[1].mask & 1); // Shift
    std::vector<EventLog::Entry> chars = only(KEY_CHAR_EVENT);
    ASSERT_EQ(1u, chars.size());
    EXPECT_EQ('!', chars[0].key);
}

TEST_F(WindowInput, MovesOfOneFrameGiveOneMoveAtThePointer)
{
    moveTo(200, 150);
    moveTo(250, 180);
    moveTo(300, 200);
    // The window thread hands every move to the input handler before the frame.
    ASSERT_TRUE(quvtest::waitFor([] {
        QuvInputHandler::MouseState state = surface().getInputHandler()->getCurrentState();
        return state.x == 300 && state.y == 600 - 200 - 1;
    }));
    quvtest::frame(engine());
    std::vector<EventLog::Entry> moves = only(MOUSE_MOVE_EVENT);
    ASSERT_EQ(1u, moves.size());
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display(), window, &root, &child, &rootX, &rootY, &x, &y, &mask);
    EXPECT_FLOAT_EQ(static_cast<float>(x) / 799.0f, moves[0].x);
    EXPECT_FLOAT_EQ(static_cast<float>(600 - y - 1) / 599.0f, moves[0].y);
    float fx = 0, fy = 0;
    viewer().getMousePosition(fx, fy, true);
    EXPECT_FLOAT_EQ(moves[0].x, fx);
    EXPECT_FLOAT_EQ(moves[0].y, fy);
    int px = 0, py = 0;
    viewer().getMousePixelPosition(px, py, false);
    EXPECT_EQ(300, px);
    EXPECT_EQ(399, py);
}

TEST_F(WindowInput, TwoQuickClicksMakeADoubleClick)
{
    click(1);
    click(1);
    ASSERT_TRUE(framesUntil(MOUSEUP_EVENT, 2));
    std::vector<int> ids;
    for (const EventLog::Entry& entry : log->entries)
        if (entry.id != MOUSE_MOVE_EVENT)
            ids.push_back(entry.id);
    EXPECT_EQ((std::vector<int>{MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSEDOWN_EVENT, DOUBLE_CLICK_EVENT, MOUSEUP_EVENT}),
              ids);
    EXPECT_EQ(1, only(DOUBLE_CLICK_EVENT)[0].button);
}

TEST_F(WindowInput, WheelAwayFromTheUserIsOneNotch)
{
    click(4);
    click(5);
    ASSERT_TRUE(framesUntil(MOUSEWHEEL_EVENT, 2));
    std::vector<EventLog::Entry> wheels = only(MOUSEWHEEL_EVENT);
    EXPECT_DOUBLE_EQ(1.0, wheels[0].value);
    EXPECT_DOUBLE_EQ(-1.0, wheels[1].value);
    EXPECT_TRUE(only(MOUSEDOWN_EVENT).empty());
}

TEST_F(WindowInput, SystemKeyStateFollowsAHeldKey)
{
    key(XK_a, true);
    EXPECT_TRUE(viewer().isKeyDown('a', true));
    EXPECT_TRUE(viewer().isKeyDown('A', true));
    ASSERT_TRUE(framesUntil(KEYDOWN_EVENT, 1));
    EXPECT_TRUE(viewer().isKeyDown('a', false));
    key(XK_a, false);
    EXPECT_FALSE(viewer().isKeyDown('a', true));
    EXPECT_FALSE(viewer().isKeyDown(0xFFFE, false)); // no virtual key
}

TEST_F(WindowInput, SystemButtonStateFollowsAHeldButton)
{
    XTestFakeButtonEvent(display(), 3, True, CurrentTime);
    XSync(display(), False);
    EXPECT_EQ(4u, viewer().getMouseButtonState(true));
    XTestFakeButtonEvent(display(), 3, False, CurrentTime);
    XSync(display(), False);
    EXPECT_EQ(0u, viewer().getMouseButtonState(true));
    int x = 0, y = 0;
    viewer().getMouseDesktopPosition(x, y);
    EXPECT_EQ(100, x);
    EXPECT_EQ(1024 - 100 - 1, y);
}

} // namespace
