#pragma once
// Helpers of the tests that run the engine's window on an X server: frames,
// waiting for the window thread, reading the server's pixels, a fixture that
// starts the window, and an event recorder.

#include "core/Clock.h"
#include "core/EventHandler.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "platform/Thread.h"
#include "platform/x11/X11Display.h"
#include "render/QuvViewer.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/WaitFor.h"

// After the test framework: Xlib's macros (None, Bool, Status) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace quvtest {

inline QuvViewer& viewer() { return *QuvEngineState::get().viewer; }
inline Producer::RenderSurface& surface() { return *viewer().getRenderSurface(); }

// One frame of the render loop.
inline void frame(Quv& engine)
{
    engine.BeginFrame();
    engine.Update();
    engine.Draw();
}

// Runs frames until the condition holds, at most `seconds`; whether it did.
inline bool framesUntil(Quv& engine, const std::function<bool()>& condition, double seconds = 30.0)
{
    return waitFor([&] {
        frame(engine);
        return condition();
    }, seconds);
}

// The RGB bytes the server shows at a pixel of the window.
inline std::array<int, 3> serverPixel(Display* display, unsigned long window, int x, int y)
{
    XSync(display, False);
    std::array<int, 3> rgb{-1, -1, -1};
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return rgb;
    unsigned long pixel = XGetPixel(image, 0, 0);
    rgb = {static_cast<int>((pixel & image->red_mask) >> 16), static_cast<int>((pixel & image->green_mask) >> 8),
           static_cast<int>(pixel & image->blue_mask)};
    XDestroyImage(image);
    return rgb;
}

// The first child of the root whose WM_CLASS class is the name; 0 for none.
inline unsigned long findWindowByClass(Display* display, const char* className)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i)
    {
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint))
        {
            if (hint.res_class && std::string(hint.res_class) == className)
                found = children[i];
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// A test on the engine's running window: skipped without the program's X
// server, otherwise the engine is started and its render loop begun. A derived
// SetUp calls this one first and goes on only while started() holds.
class RunningWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PrivateXvfb::running())
            GTEST_SKIP() << "no X server";
        ASSERT_TRUE(EngineEnvironment::engine()->Init(0));
        ASSERT_TRUE(EngineEnvironment::engine()->BeginRenderLoop());
    }

    // Whether the base set-up neither skipped the test nor failed.
    bool started() const { return !IsSkipped() && !HasFatalFailure(); }
};

// Records what it hears: event ids, keys, buttons, positions, values.
class EventLog : public quv::EventHandler
{
public:
    struct Entry
    {
        int id;
        int key;
        int button;
        int mask;
        float x, y;
        double value;
    };
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        entries.push_back(Entry{event.id, event.getKey(), event.getButton(), event.getMask(), event.getX(),
                                event.getY(), event.getElapsed()});
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Entry& entry : entries)
            out.push_back(entry.id);
        return out;
    }
    std::vector<Entry> entries;
};

} // namespace quvtest
