// A window drawn in stereo for real: its left eye sees a red scene and its
// right eye a blue one, in every eye layout Mesa can draw; quad buffer,
// which needs a stereo visual, falls back to mono. Then the eye matrices:
// partly overlapping frusta, the eye-shift vector, eye view offsets and eye
// camera linkables.

#include "core/Quv.h"
#include "render/QuvWindow.h"
#include "render/StereoFrustumCallback.h"
#include "render/StereoOverlayCallback.h"
#include "tests/support/PrivateXvfb.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <osg/Matrixf>
#include <osgUtil/SceneView>

#include <string>
#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
// The interlaced modes draw through a stencil mask.
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\nquv.stencil = 1\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::kBlue;
using quvtest::kRed;
using quvtest::RGB;
using quvtest::sameColour;

const RGB kMagenta{255, 0, 255};
const char* const kNoQuadBuffer = "** WARNING: Quad buffer stereo is not supported or enabled on your graphics card";

class WindowStereo : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        // Scene 0 (view 0's) for the left eye, a second scene for the right.
        quvtest::addModel(engine(), quvtest::quadAhead(10.0f, osg::Vec4(1, 0, 0, 1)), 0, -1);
        const int right = engine().AddScene();
        osg::Geode* blue = quvtest::quadAhead(10.0f, osg::Vec4(0, 0, 1, 1));
        blue->setCullCallback(rightCulls.get());
        quvtest::addModel(engine(), blue, right, -1);
        engine().Window_SetScene(0, right, 2);
        window = engine().Window_Get(0);
    }

    std::vector<RGB> read(std::vector<std::pair<int, int>> points) { return _reading(engine(), std::move(points)); }

    // The eye camera's position in the engine's frame.
    osg::Vec3f eyePosition(int eye)
    {
        float m[16];
        engine().Window_GetViewMatrix(0, m, eye);
        return osg::Vec3f(m[12], m[13], m[14]);
    }

    // The main camera's x axis in the engine's frame.
    osg::Vec3f mainXAxis()
    {
        float m[16];
        engine().Window_GetViewMatrix(0, m, 3);
        return osg::Vec3f(m[0], m[1], m[2]);
    }

    QuvWindow* window = nullptr;
    // Counts the culls that reach the right eye's scene.
    osg::ref_ptr<quvtest::CountingUpdate> rightCulls = new quvtest::CountingUpdate;
    quvtest::FrameReading _reading;
};

::testing::AssertionResult near(const osg::Vec3f& expected, const osg::Vec3f& actual)
{
    if ((expected - actual).length() < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << "), expected (" << expected.x() << ", " << expected.y() << ", "
                                         << expected.z() << ")";
}

TEST_F(WindowStereo, EveryEyeLayoutShowsEachEyeItsScene)
{
    struct Case
    {
        int flags;
        int swap;
        std::vector<std::pair<int, int>> points;
        std::vector<RGB> expected;
    };
    // Left half / right half, top half / bottom half, the whole window.
    const std::vector<std::pair<int, int>> halves = {{80, 120}, {240, 120}};
    const std::vector<std::pair<int, int>> tiers = {{160, 180}, {160, 60}};
    const std::vector<std::pair<int, int>> centre = {{160, 120}};
    const Case cases[] = {
        {0x40, 0, halves, {kRed, kBlue}},
        {0x40, 1, halves, {kBlue, kRed}},
        {0x4, 0, tiers, {kRed, kBlue}},
        {0x4, 1, tiers, {kBlue, kRed}},
        // The red channel from the left eye, green and blue from the right.
        {0x8, 0, centre, {kMagenta}},
        {0x20000, 0, centre, {kBlue}},
        {0x40000, 0, centre, {kRed}},
        {0, 1, centre, {kRed}},
    };
    for (const Case& c : cases)
    {
        engine().Window_SetStereoMode(0, c.flags);
        engine().Window_SetStereoSwap(0, c.swap);
        const std::vector<RGB> pixels = read(c.points);
        ASSERT_EQ(c.expected.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_TRUE(sameColour(c.expected[i], pixels[i])) << std::hex << c.flags << " swap " << c.swap << " point " << i;
    }
    engine().Window_SetStereoSwap(0, 0);
    engine().Window_SetStereoSwap(0, -1);
    EXPECT_EQ(1, engine().Window_GetStereoSwap(0));
    engine().Window_SetStereoSwap(0, -1);
    EXPECT_EQ(0, engine().Window_GetStereoSwap(0));
}

TEST_F(WindowStereo, InterlacedModesAlternateTheEyes)
{
    for (int flags : {0x2, 0x10000, 0x8000})
    {
        engine().Window_SetStereoMode(0, flags);
        // Rows 120..123 of one column, or columns 160..163 of one row.
        std::vector<std::pair<int, int>> points;
        for (int i = 0; i < 4; ++i)
            points.push_back(flags == 0x8000 ? std::make_pair(160 + i, 120) : std::make_pair(160, 120 + i));
        read(points);
        const std::vector<RGB> pixels = read(points);
        ASSERT_EQ(4u, pixels.size());
        const bool redFirst = sameColour(kRed, pixels[0]);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(sameColour((i % 2 == 0) == redFirst ? kRed : kBlue, pixels[i])) << std::hex << flags << " " << i;
    }
}

TEST_F(WindowStereo, QuadBufferWithoutAStereoVisualDrawsMonoAndSaysSoOnce)
{
    quvtest::NotifyCapture log(osg::WARN);
    engine().Window_SetStereoMode(0, 0x2000);
    EXPECT_EQ(0x2000, engine().Window_GetStereoMode(0));
    for (int frame = 0; frame < 3; ++frame)
    {
        const std::vector<RGB> pixels = read({{80, 120}, {240, 120}});
        EXPECT_TRUE(sameColour(kRed, pixels[0])) << frame;
        EXPECT_TRUE(sameColour(kRed, pixels[1])) << frame;
    }
    EXPECT_EQ(1, log.countLine(kNoQuadBuffer));
    // Mono: the right eye's scene is not even culled.
    EXPECT_EQ(0, rightCulls->count);
    EXPECT_TRUE(window->GetSceneView()->getDisplaySettings()->getStereo());
}

TEST_F(WindowStereo, PartlyOverlappingFrustaShiftEachEyeSideways)
{
    engine().Window_SetFOV(0, 90.0, 2.0);
    engine().Window_SetClip(0, 1.0, 100.0, 3);
    osgUtil::SceneView* sceneView = window->GetSceneView();
    struct Case
    {
        double overlap;
        double left[2];
        double right[2];
    };
    // t = 1, w = 2, s = (1 - overlap) * 2; an overlap below 0 counts as 0.
    const Case cases[] = {{0.5, {-3, 1}, {-1, 3}}, {-0.5, {-4, 0}, {0, 4}}, {0.0, {-4, 0}, {0, 4}}};
    for (const Case& c : cases)
    {
        engine().Window_SetStereoOverlap(0, c.overlap);
        EXPECT_NE(nullptr, dynamic_cast<StereoOverlayCallback*>(sceneView->getComputeStereoMatricesCallback()));
        for (int eye : {1, 2})
        {
            float m[16];
            engine().Window_GetProjectionMatrix(0, m, eye);
            double l, r, b, t, n, f;
            ASSERT_TRUE(osg::Matrixd(osg::Matrixf(m)).getFrustum(l, r, b, t, n, f));
            const double* expected = eye == 1 ? c.left : c.right;
            EXPECT_NEAR(expected[0], l, 1e-5) << c.overlap << " eye " << eye;
            EXPECT_NEAR(expected[1], r, 1e-5) << c.overlap << " eye " << eye;
            EXPECT_NEAR(-1.0, b, 1e-5);
            EXPECT_NEAR(1.0, t, 1e-5);
        }
    }
    // A later field of view reaches the overlap frusta.
    engine().Window_SetFOV(0, 90.0, 1.0);
    float m[16];
    engine().Window_GetProjectionMatrix(0, m, 1);
    double l, r, b, t, n, f;
    ASSERT_TRUE(osg::Matrixd(osg::Matrixf(m)).getFrustum(l, r, b, t, n, f));
    EXPECT_NEAR(-2.0, l, 1e-5);

    // 1 or above: the whole overlap, and the frustum callback is back.
    engine().Window_SetStereoOverlap(0, 1.7);
    EXPECT_NE(nullptr, dynamic_cast<StereoFrustumCallback*>(sceneView->getComputeStereoMatricesCallback()));
    float main[16];
    engine().Window_GetProjectionMatrix(0, main, 3);
    engine().Window_GetProjectionMatrix(0, m, 1);
    const osg::Matrixd own = sceneView->computeLeftEyeProjectionImplementation(osg::Matrixd(osg::Matrixf(main)));
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(own.ptr()[i], m[i], 1e-5) << i;
}

TEST_F(WindowStereo, TheEyeShiftVectorIsStoredAsAUnitVector)
{
    const float vector[3] = {1.0f, 0.0f, 2.0f};
    engine().Window_SetStereoIPDVector(0, vector, 1);
    float out[3];
    EXPECT_TRUE(engine().Window_GetStereoIPDVector(0, out));
    EXPECT_NEAR(0.4472f, out[0], 1e-4);
    EXPECT_NEAR(0.0f, out[1], 1e-4);
    EXPECT_NEAR(0.8944f, out[2], 1e-4);
    EXPECT_EQ(1, engine().Window_GetStereoIPDVectorMultOrder(0));
    engine().Window_SetStereoIPDVector(0, nullptr, 0);
    EXPECT_FALSE(engine().Window_GetStereoIPDVector(0, out));
    EXPECT_NEAR(0.8944f, out[2], 1e-4);
}

TEST_F(WindowStereo, EyesMoveAlongTheShiftVectorInTheCamerasOrTheWorldsFrame)
{
    // A turned camera tells the camera's frame from the world's; an eye
    // separation of 2 moves each eye by 1.
    engine().View_SetRotationEuler(0, 90.0f, 0.0f, 0.0f, 2, 0);
    engine().Window_SetStereoIPD(0, 2.0f);
    engine().Window_SetStereoMode(0, 0x40);
    const osg::Vec3f centre = eyePosition(3);
    const osg::Vec3f x = mainXAxis();
    ASSERT_LT(std::abs(x.x()), 1e-4f) << "the camera is not turned";

    struct Case
    {
        const char* name;
        bool vector;
        osg::Vec3f direction;
        int order;
        osg::Vec3f leftShift;
    };
    const Case cases[] = {
        {"no vector: along the camera's x axis", false, {}, 0, -x},
        {"order 0: in the camera's frame", true, {1, 0, 0}, 0, -x},
        {"order 1: in the world's frame", true, {1, 0, 0}, 1, {-1, 0, 0}},
        {"order 1, another direction", true, {0, 0, 1}, 1, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        const float direction[3] = {c.direction.x(), c.direction.y(), c.direction.z()};
        engine().Window_SetStereoIPDVector(0, c.vector ? direction : nullptr, c.order);
        EXPECT_TRUE(near(centre + c.leftShift, eyePosition(1))) << c.name;
        EXPECT_TRUE(near(centre - c.leftShift, eyePosition(2))) << c.name;
        EXPECT_TRUE(near(centre, eyePosition(3))) << c.name;
    }
    // Drawn this way (facing the scenes again), each eye still sees its scene.
    engine().View_SetRotationEuler(0, 0.0f, 0.0f, 0.0f, 2, 0);
    const std::vector<RGB> pixels = read({{80, 120}, {240, 120}});
    EXPECT_TRUE(sameColour(kRed, pixels[0]));
    EXPECT_TRUE(sameColour(kBlue, pixels[1]));
}

TEST_F(WindowStereo, EyeOffsetsAndEyeLinkablesMoveOneEyeOnly)
{
    engine().View_SetRotationEuler(0, 90.0f, 0.0f, 0.0f, 2, 0);
    engine().Window_SetStereoIPD(0, 0.0f);
    const osg::Vec3f centre = eyePosition(3);
    const osg::Vec3f x = mainXAxis();
    osg::Matrixf offset = osg::Matrixf::translate(1.0f, 0.0f, 0.0f);

    // Order 0: the offset first, in the eye's own frame; other orders: the
    // camera first, then the offset in the world's frame.
    engine().Window_SetViewOffset(0, offset.ptr(), 1, 0);
    EXPECT_TRUE(near(centre + x, eyePosition(1)));
    EXPECT_TRUE(near(centre, eyePosition(2)));
    engine().Window_SetViewOffset(0, offset.ptr(), 1, 1);
    EXPECT_TRUE(near(centre + osg::Vec3f(1, 0, 0), eyePosition(1)));
    EXPECT_TRUE(near(centre, eyePosition(3)));
    engine().Window_SetViewOffset(0, osg::Matrixf().ptr(), 1, 0);

    // A node as the right eye's camera.
    const int node = quvtest::addModel(engine(), new osg::Group, 0, -1);
    engine().Node_SetTranslation(node, 3.0f, 4.0f, 5.0f, 0);
    engine().Window_SetViewLinkable(0, engine().Linkable_Get(node, 0), 0, 2);
    EXPECT_TRUE(near(osg::Vec3f(3, 4, 5), eyePosition(2)));
    EXPECT_TRUE(near(centre, eyePosition(1)));
    engine().Node_SetTranslation(node, -3.0f, 4.0f, 5.0f, 0);
    EXPECT_TRUE(near(osg::Vec3f(-3, 4, 5), eyePosition(2)));
    engine().Window_SetViewLinkable(0, nullptr, 0, 2);
    EXPECT_TRUE(near(centre, eyePosition(2)));
}

} // namespace
