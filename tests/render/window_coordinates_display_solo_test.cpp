// A window's coordinate conversions and culling test, on a viewport
// (100, 50, 400, 300) inside an 800 x 600 native window: display to window
// and back, the eye mappings of the split and turned stereo modes, world
// points to screen positions and screen points to world lines, and whether a
// node lies outside the view.

#include "core/Quv.h"
#include "render/QuvWindow.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"

#include <osg/Group>

#include <cmath>
#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 800\nquv.window.height = 600\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

// The window's top-left corner as fractions of the native window.
const float kLeft = 100.0f / 800.0f, kTop = 350.0f / 600.0f;

class WindowCoordinates : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        id = engine().AddWindow(0);
        ASSERT_GE(id, 1);
        engine().Window_SetPos(id, 100.0f, 350.0f, 1);
        engine().Window_SetSize(id, 400.0f, 300.0f, 1);
        engine().Window_SetClip(id, 0.5f, 50.0f, 3);
        w = engine().Window_Get(id);
    }

    int id = -1;
    QuvWindow* w = nullptr;
};

struct Point
{
    float x, y;
};

::testing::AssertionResult near(Point expected, float x, float y, float tolerance = 1e-4f)
{
    if (std::fabs(expected.x - x) <= tolerance && std::fabs(expected.y - y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << "), expected (" << expected.x << ", "
                                         << expected.y << ")";
}

TEST_F(WindowCoordinates, DisplayAndWindowPositionsConvertBothWays)
{
    struct Case
    {
        const char* name;
        Point in;
        int pixels;
        Point out;
        bool inside;
    };
    const Case toWindow[] = {
        {"fractions: display pixel (200, 150)", {0.25f, 0.25f}, 0, {0.25f, 1.0f / 3.0f}, true},
        {"fractions: outside", {0.1f, 0.1f}, 0, {-0.05f, 10.0f / 300.0f}, false},
        {"pixels: 99.5 rounds up to the viewport's edge", {99.5f, 60.0f}, 1, {0.0f, 10.0f}, true},
        {"pixels: -99.5 rounds away from zero", {-99.5f, 60.0f}, 1, {-200.0f, 10.0f}, false},
        {"pixels: the top edge is outside", {150.0f, 350.0f}, 1, {50.0f, 300.0f}, false},
    };
    for (const Case& c : toWindow)
    {
        float ox = 0, oy = 0;
        EXPECT_EQ(c.inside, engine().Window_DisplayToWindow(id, c.in.x, c.in.y, ox, oy, c.pixels, 3)) << c.name;
        EXPECT_TRUE(near(c.out, ox, oy)) << c.name;
    }
    const Case toDisplay[] = {
        {"fractions: the window's centre", {0.5f, 0.5f}, 0, {0.375f, 1.0f / 3.0f}, true},
        {"pixels: rounded, then moved", {10.5f, 0.0f}, 1, {111.0f, 50.0f}, true},
        {"pixels: beyond the native window", {800.0f, 0.0f}, 1, {900.0f, 50.0f}, false},
    };
    for (const Case& c : toDisplay)
    {
        float ox = 0, oy = 0;
        EXPECT_EQ(c.inside, engine().Window_WindowToDisplay(id, c.in.x, c.in.y, ox, oy, c.pixels)) << c.name;
        EXPECT_TRUE(near(c.out, ox, oy)) << c.name;
    }
}

TEST_F(WindowCoordinates, SplitAndTurnedStereoMapEachEyesPart)
{
    struct Case
    {
        const char* name;
        int mode;
        int eye;
        int pixels;
        Point window; // in the window; mapped to the eye's own coordinates
        Point eyeLocal;
        Point display; // in the eye's part of the display; mapped to the whole window's
        Point whole;
    };
    // The window's centre in display coordinates: (0.375, 1/3), pixels (300, 200).
    const Point centre{0.375f, 1.0f / 3.0f}, centrePixels{300.0f, 200.0f};
    const Case cases[] = {
        {"side by side, left", 0x40, 1, 0, {0.25f, 0.4f}, {0.5f, 0.4f}, {0.25f, 1.0f / 3.0f}, centre},
        {"side by side, right", 0x40, 2, 0, {0.75f, 0.4f}, {0.5f, 0.4f}, {0.5f, 1.0f / 3.0f}, centre},
        {"side by side, left, pixels", 0x40, 1, 1, {100.0f, 40.0f}, {100.0f, 40.0f}, {200.0f, 200.0f}, centrePixels},
        {"side by side, right, pixels", 0x40, 2, 1, {300.0f, 40.0f}, {100.0f, 40.0f}, {400.0f, 200.0f}, centrePixels},
        {"side by side, pixels 2: unchanged", 0x40, 2, 2, {300.0f, 40.0f}, {300.0f, 40.0f}, {400.0f, 200.0f},
         {400.0f, 200.0f}},
        {"top and bottom, left on top", 0x4, 1, 0, {0.3f, 0.75f}, {0.3f, 0.5f}, {0.375f, 0.4583333f}, centre},
        {"top and bottom, right below", 0x4, 2, 0, {0.3f, 0.25f}, {0.3f, 0.5f}, {0.375f, 0.2083333f}, centre},
        {"top and bottom, left, pixels", 0x4, 1, 1, {30.0f, 225.0f}, {30.0f, 75.0f}, {300.0f, 275.0f}, centrePixels},
        {"top and bottom, right, pixels", 0x4, 2, 1, {30.0f, 75.0f}, {30.0f, 75.0f}, {300.0f, 125.0f}, centrePixels},
        {"turned interlace", 0x10000, 1, 0, {0.2f, 0.7f}, {0.3f, 0.2f}, {0.2f, 0.7f}, {0.3f, 0.2f}},
        {"turned interlace, pixels too", 0x10000, 2, 1, {0.2f, 0.7f}, {0.3f, 0.2f}, {0.2f, 0.7f}, {0.3f, 0.2f}},
        {"main eye: unchanged", 0x40, 3, 0, {0.25f, 0.4f}, {0.25f, 0.4f}, {0.25f, 0.4f}, {0.25f, 0.4f}},
        {"anaglyph: unchanged", 0x8, 1, 0, {0.25f, 0.4f}, {0.25f, 0.4f}, {0.25f, 0.4f}, {0.25f, 0.4f}},
    };
    for (const Case& c : cases)
    {
        engine().Window_SetStereoMode(id, c.mode);
        float x = c.window.x, y = c.window.y;
        w->AdjustEyeCoordsForWindow(x, y, c.eye, c.pixels);
        EXPECT_TRUE(near(c.eyeLocal, x, y)) << c.name << ", window to eye";
        x = c.display.x;
        y = c.display.y;
        w->AdjustEyeCoordsForDisplay(x, y, c.eye, c.pixels);
        EXPECT_TRUE(near(c.whole, x, y)) << c.name << ", eye's display to the whole window's";
    }

    // Through DisplayToWindow: window x 0.75 (display 0.5) in the right eye is eye-local 0.5.
    engine().Window_SetStereoMode(id, 0x40);
    float ox = 0, oy = 0;
    EXPECT_TRUE(engine().Window_DisplayToWindow(id, 0.5f, 0.2f, ox, oy, 0, 2));
    EXPECT_NEAR(0.5f, ox, 1e-4);
}

TEST_F(WindowCoordinates, TheEyeOfADisplayPositionFollowsTheLayout)
{
    struct Case
    {
        int mode;
        int pixels;
        Point at;
        int eye;
    };
    const Case cases[] = {
        {0, 0, {0.3f, 0.2f}, 3},       {0, 1, {5000.0f, -1.0f}, 3},   {0x20000, 0, {0.3f, 0.2f}, 2},
        {0x40, 0, {0.37f, 0.2f}, 1},   {0x40, 0, {0.375f, 0.2f}, 2},  {0x40, 1, {299.0f, 0.0f}, 1},
        {0x40, 1, {300.0f, 0.0f}, 2},  {0x40, 2, {700.0f, 0.0f}, 1},  {0x4, 0, {0.3f, 0.33f}, 2},
        {0x4, 0, {0.3f, 1.0f / 3.0f}, 1}, {0x4, 1, {0.0f, 199.0f}, 2}, {0x4, 1, {0.0f, 200.0f}, 1},
        {0x4, 2, {0.0f, 0.0f}, 1},     {0x8, 0, {0.3f, 0.2f}, 1},     {0x2, 0, {0.3f, 0.2f}, 1},
        {0x40000, 0, {0.3f, 0.2f}, 1},
    };
    for (const Case& c : cases)
    {
        engine().Window_SetStereoMode(id, c.mode);
        EXPECT_EQ(c.eye, w->EyeFromDisplayCoords(c.at.x, c.at.y, c.pixels))
            << std::hex << c.mode << std::dec << " pixels " << c.pixels << " at " << c.at.x << ", " << c.at.y;
    }
}

TEST_F(WindowCoordinates, WorldPointsAndScreenLinesMeetOnTheSameSpot)
{
    // View 0's eye is at (0, 1.82, 0) looking along +z of the engine's frame.
    float out[6];
    engine().Window_WorldToScreen(id, 0.0f, 1.82f, 7.0f, out, 3, 0);
    EXPECT_NEAR(0.5f, out[0], 1e-5);
    EXPECT_NEAR(0.5f, out[1], 1e-5);
    EXPECT_NEAR(7.0f, out[2], 1e-4);
    engine().Window_WorldToScreen(id, 0.0f, 1.82f, 7.0f, out, 3, 1);
    EXPECT_NEAR(200.0f, out[0], 1e-3);
    EXPECT_NEAR(150.0f, out[1], 1e-3);

    // The window's centre: a line on the view axis from 0.0001 in front of the eye to the far plane.
    engine().Window_ScreenToWorld(id, 0.375f, 1.0f / 3.0f, out, 3, 0);
    EXPECT_NEAR(0.0f, out[0], 1e-4);
    EXPECT_NEAR(1.82f, out[1], 1e-4);
    EXPECT_NEAR(0.0001f, out[2], 1e-6);
    EXPECT_NEAR(0.0f, out[3], 1e-3);
    EXPECT_NEAR(1.82f, out[4], 1e-3);
    EXPECT_NEAR(engine().Window_GetFarClip(id, 3), out[5], 1e-2);
    EXPECT_GE(out[5], 50.0f);

    // Any point of the line under a display position lies under it again.
    for (const Point display : {Point{0.2f, 0.2f}, Point{0.6f, 0.5f}, Point{0.15f, 0.55f}})
    {
        engine().Window_ScreenToWorld(id, display.x, display.y, out, 3, 0);
        float window[2];
        engine().Window_DisplayToWindow(id, display.x, display.y, window[0], window[1], 0, 3);
        for (float along : {0.0f, 0.3f, 1.0f})
        {
            float screen[3];
            engine().Window_WorldToScreen(id, out[0] + along * (out[3] - out[0]), out[1] + along * (out[4] - out[1]),
                                          out[2] + along * (out[5] - out[2]), screen, 3, 0);
            EXPECT_TRUE(near({window[0], window[1]}, screen[0], screen[1], 1e-3f)) << display.x << " " << along;
        }
    }
}

TEST_F(WindowCoordinates, AZeroSizeViewportGivesZeroNotInfinity)
{
    engine().Window_SetSize(id, 0.0f, 0.0f, 1);
    float ox = -1, oy = -1;
    EXPECT_FALSE(engine().Window_DisplayToWindow(id, 0.5f, 0.5f, ox, oy, 0, 3));
    EXPECT_EQ(0.0f, ox);
    EXPECT_EQ(0.0f, oy);
    EXPECT_TRUE(engine().Window_WindowToDisplay(id, 0.5f, 0.5f, ox, oy, 0));
    EXPECT_TRUE(near({kLeft, kTop}, ox, oy));
}

// A small square node at a place in the engine's frame.
int smallNodeAt(float x, float y, float z)
{
    const int node = quvtest::addModel(engine(), quvtest::flatQuad(-0.1f, -0.1f, 0.1f, 0.1f, 0.0f, osg::Vec4(1, 1, 1, 1)), 0, -1);
    engine().Node_SetTranslation(node, x, y, z, 0);
    return node;
}

TEST_F(WindowCoordinates, ANodeIsCulledOnlyOutsideTheSides)
{
    struct Case
    {
        const char* name;
        osg::Vec3f at;
        bool culled;
    };
    const Case cases[] = {
        {"ahead", {0.0f, 1.82f, 10.0f}, false},
        {"beyond the far plane", {0.0f, 1.82f, 1000.0f}, false},
        {"beside", {100.0f, 1.82f, 10.0f}, true},
        {"behind", {0.0f, 1.82f, -10.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.culled, engine().Window_IsChildCulled(id, smallNodeAt(c.at.x(), c.at.y(), c.at.z()), "", 3))
            << c.name;
}

TEST_F(WindowCoordinates, InStereoTheMainCameraAsksBothEyes)
{
    // Eyes 10 to either side, their frusta nearly parallel; the node is ahead of the left eye only.
    engine().Window_SetStereoIPD(id, 20.0f);
    engine().Window_SetScreenDistance(id, 1000.0f);
    const int node = smallNodeAt(-10.0f, 1.82f, 10.0f);
    struct Case
    {
        int mode;
        int eye;
        bool culled;
    };
    const Case cases[] = {{0, 3, true},       {0x40, 3, false},    {0x40, 1, false},   {0x40, 2, true},
                          {0x20000, 3, true}, {0x40000, 3, false}, {0x8, 3, false}};
    for (const Case& c : cases)
    {
        engine().Window_SetStereoMode(id, c.mode);
        EXPECT_EQ(c.culled, engine().Window_IsChildCulled(id, node, "", c.eye)) << std::hex << c.mode << " eye " << c.eye;
    }
}

} // namespace
