// A window's numbers on a realised 1000 x 800 native window: viewport and
// rounding, eye viewports, window linkables, field of view, clip planes,
// crop rectangles and projections; and the window facade: removal, ids,
// scenes, and what every member answers for a bad id.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvWindow.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Camera>
#include <osg/Matrixf>
#include <osgUtil/SceneView>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 1000\nquv.window.height = 800\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

class WindowNumbers : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        window = engine().AddWindow(0);
        ASSERT_GE(window, 1);
        w = engine().Window_Get(window);
    }

    // The overlay pair exists once a node is put into it.
    osg::Camera* rightOverlay()
    {
        quvtest::addModel(engine(), new osg::Group, window, -4);
        for (unsigned i = 0; i < w->GetRoot()->getNumChildren(); ++i)
            if (w->GetRoot()->getChild(i)->getName() == "QuvWindow_OverlayRight")
                return w->GetRoot()->getChild(i)->asCamera();
        return nullptr;
    }

    int window = -1;
    QuvWindow* w = nullptr;
};

TEST_F(WindowNumbers, ANewWindowSitsInTheTopRightCorner)
{
    const osg::Viewport* viewport = w->GetSceneView()->getViewport();
    ASSERT_NE(nullptr, viewport);
    EXPECT_EQ(800, viewport->x());
    EXPECT_EQ(640, viewport->y());
    EXPECT_EQ(200, viewport->width());
    EXPECT_EQ(160, viewport->height());
    const osg::Viewport* main = engine().Window_Get(0)->GetSceneView()->getViewport();
    EXPECT_EQ(0, main->x());
    EXPECT_EQ(0, main->y());
    EXPECT_EQ(1000, main->width());
    EXPECT_EQ(800, main->height());
    EXPECT_EQ("Window1", w->GetSceneView()->getName());
    EXPECT_EQ("MainWindow", engine().Window_Get(0)->GetSceneView()->getCamera()->getName());
    EXPECT_EQ(16640, engine().Window_GetClearMask(window));
}

TEST_F(WindowNumbers, PixelPositionsRoundHalfAwayFromZero)
{
    engine().Window_SetPos(window, 10.5f, -10.5f, 1);
    float xy[2];
    engine().Window_GetPos(window, xy, 1);
    EXPECT_EQ(11.0f, xy[0]);
    EXPECT_EQ(-11.0f, xy[1]);
    engine().Window_GetPos(window, xy, 0);
    EXPECT_FLOAT_EQ(0.011f, xy[0]);

    // Beyond the int range they saturate; no number stands at 0.
    const float beyond[][2] = {{3.0e9f, -3.0e9f}, {std::numeric_limits<float>::infinity(), std::nanf("")}};
    const float pixels[][2] = {{2147483648.0f, -2147483648.0f}, {2147483648.0f, 0.0f}};
    for (int i = 0; i < 2; ++i)
    {
        engine().Window_SetPos(window, beyond[i][0], beyond[i][1], 1);
        engine().Window_GetPos(window, xy, 1);
        EXPECT_EQ(pixels[i][0], xy[0]) << i;
        EXPECT_EQ(pixels[i][1], xy[1]) << i;
    }
}

TEST_F(WindowNumbers, SplitStereoGivesTheLeftEyeTheSmallerHalf)
{
    struct Case
    {
        int flags;
        float width, height;
        float left[2];
        double rightWidth, rightHeight;
    };
    const Case cases[] = {{0x40, 101, 60, {50, 60}, 51, 60}, {0x4, 60, 101, {60, 50}, 60, 51}};
    osg::Camera* right = rightOverlay();
    ASSERT_NE(nullptr, right);
    for (const Case& c : cases)
    {
        engine().Window_SetSize(window, c.width, c.height, 1);
        engine().Window_SetStereoMode(window, c.flags);
        EXPECT_EQ(c.flags, engine().Window_GetStereoMode(window));
        float eye[2];
        engine().Window_GetSize(window, eye, 3);
        EXPECT_EQ(c.left[0], eye[0]);
        EXPECT_EQ(c.left[1], eye[1]);
        double l, r, b, t, n, f;
        ASSERT_TRUE(right->getProjectionMatrix().getOrtho(l, r, b, t, n, f));
        EXPECT_NEAR(c.rightWidth, r - l, 1e-9);
        EXPECT_NEAR(c.rightHeight, t - b, 1e-9);
    }
    engine().Window_SetStereoMode(window, 0);
}

TEST_F(WindowNumbers, StereoFlagsKeepTheFirstLayoutAndTheModifiers)
{
    const std::pair<int, int> cases[] = {{0x44, 0x40},     {0x80000, 0},         {0x80040, 0x80040},
                                         {0x100004, 0x100004}, {0x10000, 0x10000}, {0x60000, 0x20000}};
    for (const auto& c : cases)
    {
        engine().Window_SetStereoMode(window, c.first);
        EXPECT_EQ(c.second, engine().Window_GetStereoMode(window)) << std::hex << c.first;
    }
    engine().Window_SetStereoMode(window, 0);
}

TEST_F(WindowNumbers, LinkablesReportTheEyeViewportInPixels)
{
    engine().Window_SetSize(window, 201, 101, 1);
    struct Case
    {
        int kind;
        float position[3];
    };
    const Case cases[] = {{16, {101, 51, 0}}, {12, {201, 101, 0}}, {11, {0, 0, 0}}, {9, {0, 101, 0}},
                          {13, {201, 51, 0}}, {17, {101, 0, 0}}};
    for (const Case& c : cases)
    {
        quv::Linkable* linkable = engine().Linkable_Get(window, c.kind);
        ASSERT_NE(nullptr, linkable) << c.kind;
        EXPECT_EQ(linkable, w->GetLinkable(c.kind));
        EXPECT_EQ(c.kind, linkable->getLinkableType());
        EXPECT_EQ(1, linkable->getSourceType());
        EXPECT_EQ(0, linkable->getDestType());
        float p[3] = {-1, -1, -1};
        ASSERT_TRUE(linkable->getPosition(p, 0));
        EXPECT_EQ(c.position[0], p[0]) << c.kind;
        EXPECT_EQ(c.position[1], p[1]) << c.kind;
        EXPECT_EQ(c.position[2], p[2]) << c.kind;
    }
    quv::Linkable* size = w->GetLinkable(18);
    ASSERT_NE(nullptr, size);
    float s[3] = {0, 0, 0};
    ASSERT_TRUE(size->getScale(s, 0));
    EXPECT_EQ(201.0f, s[0]);
    EXPECT_EQ(101.0f, s[1]);
    EXPECT_EQ(1.0f, s[2]);
    EXPECT_EQ(nullptr, w->GetLinkable(8));
    EXPECT_EQ(nullptr, w->GetLinkable(19));

    // They follow the window.
    engine().Window_SetSize(window, 100, 50, 1);
    ASSERT_TRUE(size->getScale(s, 0));
    EXPECT_EQ(100.0f, s[0]);
    float p[3];
    engine().Linkable_Get(window, 16)->getPosition(p, 0);
    EXPECT_EQ(50.0f, p[0]);
    EXPECT_EQ(25.0f, p[1]);
}

TEST_F(WindowNumbers, TheViewLinkableReportsTheCamera)
{
    quv::Linkable* camera = w->GetLinkable(21);
    ASSERT_NE(nullptr, camera);
    EXPECT_EQ(3, camera->getSourceType());
    float p[3] = {0, 0, 0}, q[4] = {1, 1, 1, 1};
    ASSERT_TRUE(camera->getPosition(p, 3));
    EXPECT_NEAR(0.0f, p[0], 1e-6f);
    EXPECT_NEAR(1.82f, p[1], 1e-6f);
    EXPECT_NEAR(0.0f, p[2], 1e-6f);
    ASSERT_TRUE(camera->getOrientation(q, 3));
    EXPECT_NEAR(1.0f, q[3], 1e-6f);

    // Once the window is gone the view linkable answers false.
    osg::ref_ptr<quv::Linkable> kept = camera;
    ASSERT_TRUE(engine().Window_Remove(window));
    EXPECT_FALSE(kept->getPosition(p, 3));
}

TEST_F(WindowNumbers, FieldOfViewFollowsTheViewport)
{
    engine().Window_SetSize(window, 800, 600, 1);
    engine().Window_SetFOV(window, 60, -1);
    EXPECT_TRUE(engine().Window_GetAutoAspectRatio(window));
    EXPECT_NEAR(1.3333, engine().Window_GetAspectRatio(window, 3), 1e-4);
    EXPECT_NEAR(75.18, engine().Window_GetHorizontalFOV(window, 3), 0.01);
    EXPECT_NEAR(60.0, engine().Window_GetVerticalFOV(window, 3), 1e-9);

    engine().Window_SetSize(window, 600, 600, 1);
    EXPECT_NEAR(1.0, engine().Window_GetAspectRatio(window, 3), 1e-9);
    EXPECT_NEAR(60.0, engine().Window_GetVerticalFOV(window, 3), 1e-9);

    engine().Window_SetFOV(window, 50, 2.0);
    EXPECT_FALSE(engine().Window_GetAutoAspectRatio(window));
    EXPECT_NEAR(2.0, engine().Window_GetAspectRatio(window, 3), 1e-9);
}

TEST_F(WindowNumbers, AutomaticClippingReportsThePlanesOfTheLastCull)
{
    engine().Window_SetVisible(window, 0, 0);
    quvtest::addModel(engine(), quvtest::flatQuad(-1, 0.82f, 1, 2.82f, -5, osg::Vec4(0, 1, 0, 1)), 0, -1);
    engine().Window_SetClip(0, 0.1, -1, 3);
    EXPECT_TRUE(engine().Window_GetAutoClip(0));
    quvtest::frame(engine());
    const double nearClip = engine().Window_GetNearClip(0, 3);
    EXPECT_GT(nearClip, 4.0);
    EXPECT_LT(nearClip, 5.0);

    engine().Window_SetClip(0, 0.5, 200, 3);
    EXPECT_FALSE(engine().Window_GetAutoClip(0));
    // Fixed planes are written through the cull's clamp, which keeps 2 % on each side.
    EXPECT_NEAR(0.49, engine().Window_GetNearClip(0, 3), 1e-6);
    EXPECT_NEAR(204.0, engine().Window_GetFarClip(0, 3), 1e-4);
}

TEST_F(WindowNumbers, TheWholeRectangleRemovesACrop)
{
    float before[16], cropped[16], after[16], rect[4];
    engine().Window_GetProjectionMatrix(window, before, 3);
    engine().Window_SetCropRect(window, 0.75f, 0.75f, 0.25f, 0.25f, -1);
    engine().Window_GetCropRect(window, rect, -1);
    EXPECT_FLOAT_EQ(0.25f, rect[0]);
    EXPECT_FLOAT_EQ(0.25f, rect[1]);
    EXPECT_FLOAT_EQ(0.75f, rect[2]);
    EXPECT_FLOAT_EQ(0.75f, rect[3]);
    engine().Window_GetProjectionMatrix(window, cropped, 3);
    EXPECT_NE(before[0], cropped[0]);

    engine().Window_SetCropRect(window, 1, 1, 0, 0, -1);
    engine().Window_GetCropRect(window, rect, -1);
    EXPECT_EQ(0.0f, rect[0]);
    EXPECT_EQ(1.0f, rect[3]);
    engine().Window_GetProjectionMatrix(window, after, 3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]);
}

TEST_F(WindowNumbers, AFieldOfViewAfterAMatrixKeepsTheMatrixPlanes)
{
    const osg::Matrixf m = osg::Matrixf::frustum(-1, 1, -1, 1, 2, 50);
    engine().Window_SetProjectionMatrix(window, m.ptr(), 3);
    EXPECT_FALSE(engine().Window_GetAutoClip(window));
    float out[16];
    engine().Window_GetProjectionMatrix(window, out, 3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.ptr()[i], out[i]);
    engine().Window_SetFOV(window, 40, -1);
    EXPECT_NEAR(2.0, engine().Window_GetNearClip(window, 3), 1e-4);
    EXPECT_NEAR(50.0, engine().Window_GetFarClip(window, 3), 1e-3);
    EXPECT_NEAR(40.0, engine().Window_GetVerticalFOV(window, 3), 1e-9);
}

TEST_F(WindowNumbers, AnEyeFrustumWithANegativeFarMakesTheWholeWindowAutomatic)
{
    engine().Window_SetClip(window, 1, 100, 3);
    ASSERT_FALSE(engine().Window_GetAutoClip(window));
    engine().Window_SetFrustum(window, -1, 1, -1, 1, 1, -5, 1);
    EXPECT_TRUE(engine().Window_GetAutoClip(window));
    float left[16];
    engine().Window_GetProjectionMatrix(window, left, 1);
    const osg::Matrixf expected = osg::Matrixf::frustum(-1, 1, -1, 1, 1, 100000);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected.ptr()[i], left[i]);
}

TEST_F(WindowNumbers, ViewOffsetsCrossInTheEnginesFrame)
{
    const osg::Matrixf offset = osg::Matrixf::translate(1, 2, 3);
    engine().Window_SetViewOffset(window, offset.ptr(), 3, 1);
    float out[16];
    engine().Window_GetViewOffset(window, out, 3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(offset.ptr()[i], out[i]);
    EXPECT_EQ(1, engine().Window_GetViewOffsetMultOrder(window, 0));
    // The camera moves by the offset in the engine's frame: eye (0, 1.82, 0) + (1, 2, 3).
    engine().Window_GetViewMatrix(window, out, 3);
    EXPECT_NEAR(1.0f, out[12], 1e-5f);
    EXPECT_NEAR(3.82f, out[13], 1e-5f);
    EXPECT_NEAR(3.0f, out[14], 1e-5f);
}

// ---- Facade ---------------------------------------------------------------------------------

TEST_F(WindowNumbers, TheMainWindowCannotBeRemoved)
{
    quvtest::NotifyCapture log;
    EXPECT_FALSE(engine().Window_Remove(0));
    EXPECT_EQ(1, log.countLine("** ERROR: Cannot delete main window"));
    EXPECT_NE(nullptr, engine().Window_Get(0));
}

TEST_F(WindowNumbers, RemovingAWindowUnlinksItsLinkablesAndFreesItsId)
{
    const int second = engine().AddWindow(0);
    ASSERT_EQ(2, second);
    const int group = engine().AddGroup(0, -1);
    const int link = engine().Link_Create(engine().Linkable_Get(second, 9), engine().Linkable_Get(group, 0), 0);
    ASSERT_GE(link, 0);
    EXPECT_TRUE(engine().Window_Remove(second));
    EXPECT_EQ(nullptr, engine().Window_Get(second));
    EXPECT_EQ(nullptr, engine().Linkable_Get(link, 19));
    EXPECT_FALSE(engine().Window_Remove(second));
    EXPECT_EQ(2, engine().AddWindow(0));
}

TEST_F(WindowNumbers, ScenesAndViewsAreAnsweredById)
{
    const int viewScene = engine().Window_GetScene(window, 1);
    EXPECT_EQ(0, viewScene);
    EXPECT_EQ(0, engine().Window_GetView(window));
    const int scene = engine().AddScene();
    engine().Window_SetScene(window, scene, 2);
    EXPECT_EQ(0, engine().Window_GetScene(window, 1));
    EXPECT_EQ(scene, engine().Window_GetScene(window, 2));
    engine().Window_SetScene(window, 99, 3);
    EXPECT_EQ(scene, engine().Window_GetScene(window, 2));

    const int view = engine().AddView(scene);
    engine().Window_SetView(window, view);
    EXPECT_EQ(view, engine().Window_GetView(window));
    EXPECT_EQ(scene, engine().Window_GetScene(window, 1));
    engine().Window_SetView(window, 99);
    EXPECT_EQ(view, engine().Window_GetView(window));
    EXPECT_EQ(-1, engine().AddWindow(99));

    // A node that is not a GUI canvas is not a default canvas.
    engine().Window_SetDefaultCanvas(window, engine().AddGroup(0, -1));
    EXPECT_EQ(-1, engine().Window_GetDefaultCanvas(window));
}

TEST_F(WindowNumbers, MasksCombineByOperation)
{
    engine().Window_SetCullMask(window, 0x20, 3, 0);
    EXPECT_EQ(0x20u, engine().Window_GetCullMask(window, 1));
    EXPECT_EQ(0x20u, engine().Window_GetCullMask(window, 2));
    EXPECT_EQ(0x20u, engine().Window_GetCullMask(window, 3));
    EXPECT_EQ(0u, engine().Window_GetCullMask(window, 0));
    engine().Window_SetCullMask(window, 0x1, 1, 1);
    EXPECT_EQ(0x21u, engine().Window_GetCullMask(window, 1));
    EXPECT_EQ(0x20u, engine().Window_GetCullMask(window, 3));
    engine().Window_SetClearMask(window, 0x100, 2);
    EXPECT_EQ(0x4000, engine().Window_GetClearMask(window));
    engine().Window_SetClearMask(window, 0x100, 3);
    EXPECT_EQ(0x4100, engine().Window_GetClearMask(window));
}

// Every member given a bad window id: its result, and out-parameters filled
// with the neutral values (the pre-fill is seen through garbage put there first).
TEST_F(WindowNumbers, BadIdsGiveTheFallbacks)
{
    const int bad = 99;
    Quv& e = engine();
    float out[16];
    auto garbage = [&out] { std::fill(out, out + 16, 7.0f); };
    auto identity = [&out] {
        const osg::Matrixf i;
        return std::equal(out, out + 16, i.ptr());
    };
    auto equals = [&out](std::initializer_list<float> values) { return std::equal(values.begin(), values.end(), out); };
    float ox = 5, oy = 5;
    std::list<int> ids;

    struct Row
    {
        const char* member;
        std::function<bool()> check;
    };
    const Row rows[] = {
        {"Window_Get", [&] { return e.Window_Get(bad) == nullptr; }},
        {"Window_GetScene", [&] { return e.Window_GetScene(bad, 1) == -1; }},
        {"Window_GetView", [&] { return e.Window_GetView(bad) == -1; }},
        {"Window_GetViewLinkable", [&] { return e.Window_GetViewLinkable(bad, 3) == nullptr; }},
        {"Window_GetVisible", [&] { return !e.Window_GetVisible(bad, 0); }},
        {"Window_GetPos", [&] { garbage(); e.Window_GetPos(bad, out, 0); return equals({0, 0}); }},
        {"Window_GetSize", [&] { garbage(); e.Window_GetSize(bad, out, 0); return equals({0, 0}); }},
        {"Window_GetNearClip", [&] { return e.Window_GetNearClip(bad, 3) == 0.0; }},
        {"Window_GetFarClip", [&] { return e.Window_GetFarClip(bad, 3) == 0.0; }},
        {"Window_GetVerticalFOV", [&] { return e.Window_GetVerticalFOV(bad, 3) == 40.0; }},
        {"Window_GetHorizontalFOV", [&] { return e.Window_GetHorizontalFOV(bad, 3) == 40.0; }},
        {"Window_GetAspectRatio", [&] { return e.Window_GetAspectRatio(bad, 3) == 1.0; }},
        {"Window_GetAutoAspectRatio", [&] { return !e.Window_GetAutoAspectRatio(bad); }},
        {"Window_GetAutoClip", [&] { return !e.Window_GetAutoClip(bad); }},
        {"Window_GetClearColor", [&] { garbage(); e.Window_GetClearColor(bad, out); return equals({0, 0, 0, 1}); }},
        {"Window_GetClearMask", [&] { return e.Window_GetClearMask(bad) == 0; }},
        {"Window_GetProjectionMatrix", [&] { garbage(); e.Window_GetProjectionMatrix(bad, out, 3); return identity(); }},
        {"Window_GetViewMatrix", [&] { garbage(); e.Window_GetViewMatrix(bad, out, 3); return identity(); }},
        {"Window_GetCropRect", [&] { garbage(); e.Window_GetCropRect(bad, out, -1); return equals({0, 0, 1, 1}); }},
        {"Window_DisplayToWindow",
         [&] { return !e.Window_DisplayToWindow(bad, 0.5f, 0.5f, ox, oy, 0, 3) && ox == -1 && oy == -1; }},
        {"Window_WindowToDisplay",
         [&] { ox = oy = 5; return !e.Window_WindowToDisplay(bad, 0.5f, 0.5f, ox, oy, 0) && ox == -1 && oy == -1; }},
        {"Window_ScreenToWorld",
         [&] { garbage(); e.Window_ScreenToWorld(bad, 0.5f, 0.5f, out, 3, 0); return equals({0, 0, 0, 0, 0, 0}); }},
        {"Window_WorldToScreen",
         [&] { garbage(); e.Window_WorldToScreen(bad, 0, 0, 1, out, 3, 0); return equals({0, 0, 0}); }},
        {"Window_IsChildCulled", [&] { return !e.Window_IsChildCulled(bad, 0, "", 3); }},
        {"Window_GetStereoMode", [&] { return e.Window_GetStereoMode(bad) == 0; }},
        {"Window_GetStereoSwap", [&] { return e.Window_GetStereoSwap(bad) == 0; }},
        {"Window_GetStereoIPD", [&] { return e.Window_GetStereoIPD(bad) == 0.0f; }},
        {"Window_GetStereoIPDVector",
         [&] { garbage(); return !e.Window_GetStereoIPDVector(bad, out) && equals({0, 0, 0}); }},
        {"Window_GetStereoIPDVectorMultOrder", [&] { return e.Window_GetStereoIPDVectorMultOrder(bad) == 0; }},
        {"Window_GetScreenDistance", [&] { return e.Window_GetScreenDistance(bad) == 0.0f; }},
        {"Window_GetFusionDistance", [&] { return e.Window_GetFusionDistance(bad) == 0.0f; }},
        {"Window_GetFusionDistanceMode", [&] { return e.Window_GetFusionDistanceMode(bad) == 0; }},
        {"Window_GetViewOffset", [&] { garbage(); e.Window_GetViewOffset(bad, out, 3); return identity(); }},
        {"Window_GetViewOffsetMultOrder", [&] { return e.Window_GetViewOffsetMultOrder(bad, 3) == 0; }},
        {"Window_GetStereoOffsetHUD", [&] { return e.Window_GetStereoOffsetHUD(bad) == 0.0f; }},
        {"Window_GetNodeList", [&] { e.Window_GetNodeList(bad, ids, -4, true); return ids.empty(); }},
        {"Window_GetCullMask", [&] { return e.Window_GetCullMask(bad, 3) == 0u; }},
        {"Window_GetDefaultCanvas", [&] { return e.Window_GetDefaultCanvas(bad) == -1; }},
        {"Window_GetDrawOrder", [&] { return e.Window_GetDrawOrder(bad) == 0; }},
        {"Window_Remove", [&] { return !e.Window_Remove(bad) && !e.Window_Remove(-1); }},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(row.check()) << row.member;

    // A valid window id with a bad node id culls nothing.
    EXPECT_FALSE(e.Window_IsChildCulled(window, 12345, "", 3));
}

} // namespace
