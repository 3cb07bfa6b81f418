// The render surface's settings before it has a window, and the error line
// it prints.

#include "core/EventIds.h"
#include "events/QuvEventManager.h"
#include "platform/win/WinMessages.h"
#include "platform/x11/ErrorPrinter.h"
#include "render/producer/RenderSurface.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace {

class SurfaceSettings : public ::testing::Test
{
protected:
    osg::ref_ptr<Producer::RenderSurface> surface = new Producer::RenderSurface;
};

TEST_F(SurfaceSettings, StartsUnrealizedWithTheDocumentedValues)
{
    EXPECT_FALSE(surface->isRealized());
    EXPECT_EQ(0u, surface->getWindow());
    EXPECT_EQ("Quvane", surface->getWindowName());
    int x = 9, y = 9, width = 9, height = 9;
    surface->getWindowRectangle(x, y, width, height);
    EXPECT_EQ((std::vector<int>{0, 0, -1, -1}), (std::vector<int>{x, y, width, height}));
    surface->getRequestedWindowRectangle(x, y, width, height);
    EXPECT_EQ((std::vector<int>{0, 0, 800, 600}), (std::vector<int>{x, y, width, height}));
    surface->getFullscreenRectangle(x, y, width, height);
    EXPECT_EQ((std::vector<int>{0, 0, -1, -1}), (std::vector<int>{x, y, width, height}));
    EXPECT_EQ(1, surface->getCursorMode());
    EXPECT_EQ(2.0, surface->getAutoHideDelay());
    EXPECT_EQ(1, surface->getBorder());
    EXPECT_EQ(0, surface->getOnTop());
    EXPECT_FALSE(surface->getMouseTrap());
    EXPECT_FALSE(surface->isSizing());
    EXPECT_EQ(nullptr, surface->getVisualInfo());
}

TEST_F(SurfaceSettings, BorderTogglesAndIgnoresUnknownModes)
{
    surface->setBorder(2);
    surface->setBorder(-1);
    EXPECT_EQ(0, surface->getBorder());
    surface->setBorder(-1);
    EXPECT_EQ(1, surface->getBorder());
    surface->setBorder(3);
    EXPECT_EQ(1, surface->getBorder());
}

TEST_F(SurfaceSettings, CursorModeTogglesAndIgnoresOutOfRange)
{
    surface->setCursorMode(2);
    surface->setCursorMode(-1);
    EXPECT_EQ(0, surface->getCursorMode());
    surface->setCursorMode(-1);
    EXPECT_EQ(1, surface->getCursorMode());
    surface->setCursorMode(5);
    EXPECT_EQ(1, surface->getCursorMode());
}

TEST_F(SurfaceSettings, NegativeAutoHideDelayIsZero)
{
    surface->setAutoHideDelay(-5.0);
    EXPECT_EQ(0.0, surface->getAutoHideDelay());
}

TEST_F(SurfaceSettings, OnTopTogglesAndCountsAsABool)
{
    surface->setOnTop(7);
    EXPECT_EQ(1, surface->getOnTop());
    surface->setOnTop(-1);
    EXPECT_EQ(0, surface->getOnTop());
}

TEST_F(SurfaceSettings, BeforeRealizeFullscreenIsOnlyAFlag)
{
    surface->setFullscreen(true);
    EXPECT_TRUE(surface->isFullscreen());
    surface->setWindowRectangle(10, 20, 640, 480);
    int x = 0, y = 0, width = 0, height = 0;
    surface->getRequestedWindowRectangle(x, y, width, height);
    EXPECT_EQ((std::vector<int>{10, 20, 640, 480}), (std::vector<int>{x, y, width, height}));
    surface->getWindowSize(width, height);
    EXPECT_EQ(-1, width); // no window yet
}

TEST_F(SurfaceSettings, TheHostsWindowIsTakenOnlyBeforeStart)
{
    surface->setWindow(0x1234);
    EXPECT_EQ(0x1234u, surface->getHostWindow());
    surface->setWindow(0);
    EXPECT_EQ(0u, surface->getHostWindow());
}

// A surface whose window thread never started has no thread to wait for,
// however often it is closed (the thread sanitizer ends the program on a join
// of a thread identifier nobody started once any other thread has ended).
TEST_F(SurfaceSettings, ClosingWithoutAWindowThreadJoinsNothing)
{
    std::thread([] {}).join();
    surface->closeAndWait();
    surface->closeAndWait();
    EXPECT_FALSE(surface->isWindowThreadRunning());
    surface = nullptr;
}

// The window procedure fed directly, as the window thread would: what reaches
// the input handler and, through its update, the event hub.
class WindowProcedure : public ::testing::Test
{
protected:
    struct Log : quv::EventHandler
    {
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event& event) override
        {
            ids.push_back(event.id);
            keys.push_back(event.getKey());
            buttons.push_back(event.getButton());
        }
        std::vector<int> ids, keys, buttons;
    };

    void SetUp() override
    {
        for (int id : {KEYDOWN_EVENT, KEY_CHAR_EVENT, MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSE_MOVE_EVENT})
            QuvEventManager::get().addHandler(id, log.get(), 0);
        surface->getInputHandler()->setWindowSize(100, 50);
    }
    void TearDown() override { QuvEventManager::get().removeHandler(log.get()); }

    quv::win::LRESULT send(quv::win::UINT message, quv::win::WPARAM wParam, quv::win::LPARAM lParam)
    {
        return surface->handleMessage(0x77, message, wParam, lParam);
    }
    void deliver() { surface->getInputHandler()->update(); }

    osg::ref_ptr<Producer::RenderSurface> surface = new Producer::RenderSurface;
    osg::ref_ptr<Log> log = new Log;
};

TEST_F(WindowProcedure, TypedCharactersArriveAsWholeUtf8CodePoints)
{
    EXPECT_EQ(0, send(quv::win::WM_CHAR, 0x41, 1));
    send(quv::win::WM_CHAR, 0x0D, 1);    // a control character: dropped
    send(quv::win::WM_CHAR, 0x7F, 1);    // likewise
    send(quv::win::WM_CHAR, 0xE9, 1);    // two bytes
    send(quv::win::WM_CHAR, 0x20AC, 1);  // three bytes
    send(quv::win::WM_CHAR, 0x1F600, 1); // four bytes, beyond U+FFFF
    deliver();
    const std::vector<int> expected = {0x41, static_cast<int>(0xA9C3u), static_cast<int>(0xAC82E2u),
                                       static_cast<int>(0x80989FF0u)};
    EXPECT_EQ(expected, log->keys);
    EXPECT_EQ(std::vector<int>(4, KEY_CHAR_EVENT), log->ids);
}

TEST_F(WindowProcedure, AKeyWithoutATableRowIsQueuedWithSymbol0)
{
    send(quv::win::WM_KEYDOWN, 0xE2, 0x00560001); // VK_OEM_102
    deliver();
    EXPECT_EQ(std::vector<int>{KEYDOWN_EVENT}, log->ids);
    EXPECT_EQ(std::vector<int>{0}, log->keys);
    EXPECT_EQ(std::vector<int>{0xE2}, log->buttons);
}

TEST_F(WindowProcedure, AnUnchangedMoveIsIgnored)
{
    send(quv::win::WM_MOUSEMOVE, 0, (20 << 16) | 10);
    deliver();
    EXPECT_EQ(std::vector<int>{MOUSE_MOVE_EVENT}, log->ids);
    QuvInputHandler::MouseState state = surface->getInputHandler()->getCurrentState();
    EXPECT_EQ(10, state.x);
    EXPECT_EQ(50 - 20 - 1, state.y);
    log->ids.clear();
    send(quv::win::WM_MOUSEMOVE, 0, (20 << 16) | 10);
    deliver();
    EXPECT_TRUE(log->ids.empty());
}

TEST_F(WindowProcedure, LosingTheCaptureReleasesHeldButtons)
{
    send(quv::win::WM_MOUSEMOVE, 0, (5 << 16) | 5);
    send(quv::win::WM_LBUTTONDOWN, 1, (5 << 16) | 5);
    send(quv::win::WM_RBUTTONDOWN, 3, (5 << 16) | 5);
    send(quv::win::WM_CAPTURECHANGED, 0, 0);
    deliver();
    EXPECT_EQ((std::vector<int>{MOUSE_MOVE_EVENT, MOUSEDOWN_EVENT, MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSEUP_EVENT}),
              log->ids);
    EXPECT_EQ(0, surface->getInputHandler()->getCurrentState().buttonMask);
}

TEST_F(WindowProcedure, TheWheelIsInNotches)
{
    struct Wheel : quv::EventHandler
    {
        void handleWindowMessage(quv::WindowMessage&) override {}
        void handleEvent(const quv::Event& event) override { notches.push_back(event.getElapsed()); }
        std::vector<double> notches;
    };
    osg::ref_ptr<Wheel> wheel = new Wheel;
    QuvEventManager::get().addHandler(MOUSEWHEEL_EVENT, wheel.get(), 0);
    send(quv::win::WM_MOUSEWHEEL, static_cast<quv::win::WPARAM>(0xFF88u) << 16, 0); // -120
    send(quv::win::WM_MOUSEWHEEL, static_cast<quv::win::WPARAM>(240) << 16, 0);
    deliver();
    EXPECT_EQ((std::vector<double>{-1.0, 2.0}), wheel->notches);
    QuvEventManager::get().removeHandler(wheel.get());
}

TEST_F(WindowProcedure, TheScreenSaverIsLetThroughUnlessPrevented)
{
    EXPECT_EQ(1, send(0x0014, 0, 0)); // WM_ERASEBKGND
    EXPECT_EQ(0, send(quv::win::WM_PAINT, 0, 0));
    EXPECT_EQ(0, send(0x0112, 0xF140, 0)); // SC_SCREENSAVE goes to the default handling
    EXPECT_EQ(1, send(Producer::RenderSurface::kUpdateCursorMessage, 0, 0));
}

TEST(ErrorPrinter, TheLineNamesTheCauseWhenThereIsOne)
{
    ::testing::internal::CaptureStderr();
    quv::x11::printError("Window Creation Error.", quv::x11::systemErrorText(nullptr, quv::x11::SystemError()));
    quv::x11::printError("Failed to set OpenGL context.",
                         quv::x11::systemErrorText(nullptr, quv::x11::SystemError{0, ENOENT}));
    const std::string text = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string("** ERROR: Window Creation Error.\n** ERROR: Failed to set OpenGL context. (") +
                  std::strerror(ENOENT) + ")\n",
              text);
}

TEST(ErrorPrinter, AnXErrorHasItsOwnText)
{
    // Without a connection the code is named; with one, X's own words.
    const std::string text = quv::x11::systemErrorText(nullptr, quv::x11::SystemError{3, ENOENT});
    EXPECT_FALSE(text.empty());
    EXPECT_NE(std::string(std::strerror(ENOENT)), text);
}

} // namespace
