// The gallery of data/samples, each sample run as a user runs it (800 x 600
// window unless it sets another size) and checked for the one thing it
// shows: in its window once it prints "ready" (or the line it names), or in
// what it prints. Every run must end by itself with exit code 0.

#include "tests/samples/SampleRun.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace {

using quvtest::Region;
using quvtest::RGB;
using quvtest::kBackground;
using quvtest::ScriptRun;
using quvtest::WindowImage;

// Starts the run and waits for the line; the window as it shows then (empty
// when the line never came, with the output in the failure).
WindowImage pictureAt(ScriptRun& run, const std::string& line = "ready\n")
{
    EXPECT_TRUE(run.start());
    if (!run.waitForOutput(line, 60.0))
    {
        ADD_FAILURE() << "no line '" << line << "' in:\n" << run.out() << run.err();
        return {};
    }
    return run.capture();
}

// Captures the window until the check accepts it (a hang guard of 10 s);
// whether it did.
bool showsSoon(ScriptRun& run, const std::function<bool(const WindowImage&)>& check)
{
    const auto until = quvtest::hangGuardDeadline(10.0);
    while (run.running() && std::chrono::steady_clock::now() < until)
    {
        const WindowImage image = run.capture();
        if (image && check(image))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int countWhere(const WindowImage& image, const Region& region, const std::function<bool(const RGB&)>& wanted)
{
    int count = 0;
    quvtest::eachPixel(image, region, [&](const RGB& p) { count += wanted(p) ? 1 : 0; });
    return count;
}

std::size_t distinctColours(const WindowImage& image, const Region& region)
{
    std::set<RGB> colours;
    quvtest::eachPixel(image, region, [&](const RGB& p) { colours.insert(p); });
    return colours.size();
}

bool yellowish(const RGB& p) { return p[0] > 150 && p[1] > 100 && p[2] < 110; }
bool greenish(const RGB& p) { return p[1] > p[0] + 60 && p[1] > p[2] + 40; }

double distance(const RGB& a, const RGB& b)
{
    return std::sqrt(double((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2])));
}

RGB pixelAt(const WindowImage& image, double x, double y)
{
    return image.at(static_cast<int>(x * image.width), static_cast<int>(y * image.height));
}

TEST(GallerySamples, ModelsAndLightsShadeTheTorus)
{
    auto run = quvtest::sampleRun("models_lights.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(100u, distinctColours(image, {0.1, 0.25, 0.55, 0.8}));
    EXPECT_LE(2000, quvtest::countLike(image, {0.65, 0.35, 0.95, 0.7}, RGB{0, 255, 255}, 10)) << "the box's face";
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, TextAndGeometryShowTheWordsAndTheFan)
{
    auto run = quvtest::sampleRun("text_geometry.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(200, quvtest::countUnlike(image, {0.3, 0.04, 0.7, 0.14}, kBackground)) << "the title";
    EXPECT_LE(300, countWhere(image, {0.55, 0.2, 0.98, 0.5}, yellowish)) << "the word";
    EXPECT_LE(200u, distinctColours(image, {0.05, 0.25, 0.5, 0.85})) << "the fan's blended colours";
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, EffectsAndShadersDrawTheCheckerAndThePaint)
{
    auto run = quvtest::sampleRun("effects_shaders.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(6, quvtest::lightDarkChanges(image, 0.5, 0.03, 0.45)) << "the shader's repeated checker";
    const RGB paint = pixelAt(image, 0.75, 0.5);
    EXPECT_LT(200, paint[0]);
    EXPECT_GT(90, paint[2]) << "the effect's paint " << paint[0] << " " << paint[1] << " " << paint[2];
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, ShadowsAndFogDarkenTheFloorAndFadeItsFarEnd)
{
    auto run = quvtest::sampleRun("shadows_fog.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    const auto dark = [](const RGB& p) { return p[0] + p[1] + p[2] < 150; };
    EXPECT_LE(500, countWhere(image, {0.25, 0.82, 0.7, 0.88}, dark)) << "the torus's shadow";
    EXPECT_EQ(0, countWhere(image, {0.8, 0.82, 0.98, 0.88}, dark)) << "the floor beside it";
    const RGB fog{153, 166, 178};
    const RGB far = pixelAt(image, 0.05, 0.585);
    const RGB near = pixelAt(image, 0.05, 0.97);
    EXPECT_LT(distance(far, fog) + 20.0, distance(near, fog));
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, AnimationPathsSendTheirEventsLapAfterLap)
{
    auto run = quvtest::sampleRun("animation_paths.py");
    const quvtest::ChildResult result = run->run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"passed point 1\n", "passed point 2\n", "passed point 3\n",
                                              "lap done\n", "passed point 1\n", "passed point 3\n", "lap done\n"}));
}

TEST(GallerySamples, AvatarsBendAsTheyWalk)
{
    auto run = quvtest::sampleRun("avatars.py");
    const WindowImage first = pictureAt(*run);
    ASSERT_TRUE(first);
    const Region body{0.3, 0.1, 0.7, 0.95};
    const auto skin = [](const RGB& p) { return p[0] > p[2] + 80; }; // the orange material
    EXPECT_LE(5000, countWhere(first, body, skin));
    // The walk sways the upper body: the ribbon's outline changes.
    EXPECT_TRUE(showsSoon(*run, [&](const WindowImage& later) {
        int changed = 0;
        for (int y = 0; y < later.height && later.width == first.width; y += 2)
            for (int x = 0; x < later.width; x += 2)
                changed += skin(later.at(x, y)) != skin(first.at(x, y)) ? 1 : 0;
        return changed >= 200;
    }));
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, ParticlesFillTheFountainStopItAndPlayItAgain)
{
    auto run = quvtest::sampleRun("particles.py");
    const auto particles = [](const WindowImage& image, const Region& region) {
        return quvtest::countLike(image, region, RGB{0, 255, 0});
    };
    const Region fountain{0.3, 0.4, 0.7, 0.9};
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(200, particles(image, fountain));
    // A stopped system has no particles left and emits none until it plays.
    EXPECT_TRUE(showsSoon(*run, [&](const WindowImage& shown) { return particles(shown, {0, 0, 1, 1}) == 0; }))
        << "the fountain stops emitting after the stop";
    EXPECT_TRUE(showsSoon(*run, [&](const WindowImage& shown) { return particles(shown, fountain) >= 200; }))
        << "the fountain emits again after the play";
    const quvtest::ChildResult result = run->wait();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"stopped: state 2\n", "playing: state 0\n"})) << result.out;
}

TEST(GallerySamples, WidgetsAnswerAClickOnTheButton)
{
    auto run = quvtest::sampleRun("widgets.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(300, quvtest::countUnlike(image, {0.4, 0.17, 0.6, 0.23}, kBackground)) << "the button";
    // The button's middle, canvas (400, 480) from the bottom left.
    ASSERT_TRUE(quvtest::pointerAt(run->window(), 400, 120, "click 1"));
    EXPECT_TRUE(run->waitForOutput("button ")) << run->out();
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, SoundPlaysToItsEndAndThroughAMixer)
{
    auto run = quvtest::sampleRun("sound.py");
    run->config(quvtest::readFile(quvtest::samplesFolder() + "/quvcore.cfg") + "quv.audio.output = null\n");
    const quvtest::ChildResult result = run->run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"tone lasts 0.50 seconds\n", "sound ended\n", "mixer volume 0.5\n"}));
}

TEST(GallerySamples, VideoRecorderPlaysItsRecordingOnAQuad)
{
    auto run = quvtest::sampleRun("video_recorder.py");
    ASSERT_TRUE(pictureAt(*run, "playing\n"));
    // The recording's torus, green, in the quad at the middle of the window.
    EXPECT_TRUE(showsSoon(*run, [](const WindowImage& image) {
        return image.width == 640 && countWhere(image, {0.3, 0.3, 0.7, 0.7}, greenish) >= 300;
    }));
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

TEST(GallerySamples, StereoDrawsTheTorusInBothHalves)
{
    auto run = quvtest::sampleRun("stereo.py");
    const WindowImage image = pictureAt(*run);
    ASSERT_TRUE(image);
    EXPECT_LE(3000, countWhere(image, {0.0, 0.2, 0.5, 0.8}, yellowish)) << "left eye";
    EXPECT_LE(3000, countWhere(image, {0.5, 0.2, 1.0, 0.8}, yellowish)) << "right eye";
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
    EXPECT_NE(std::string::npos, run->out().find("stereo mode 0x40\n"));
}

TEST(GallerySamples, PickingAndInputNameWhatIsClickedAndEndAtEscape)
{
    auto run = quvtest::sampleRun("picking_input.py");
    ASSERT_TRUE(pictureAt(*run));
    const unsigned long window = run->window();
    ASSERT_TRUE(quvtest::pointerAt(window, 100, 300, "click 1")); // the torus's ring, left of its hole
    EXPECT_TRUE(run->waitForOutput("picked torus at "));
    ASSERT_TRUE(quvtest::pointerAt(window, 620, 300, "click 1"));
    EXPECT_TRUE(run->waitForOutput("picked box at "));
    ASSERT_TRUE(quvtest::pointerAt(window, 400, 560, "click 1"));
    EXPECT_TRUE(run->waitForOutput("picked nothing\n"));
    ASSERT_TRUE(run->x().focus(window));
    ASSERT_TRUE(run->x().typeKey("Escape"));
    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
    EXPECT_NE(std::string::npos, run->out().find("key 65307\n")) << run->out();
}

TEST(GallerySamples, LinksKeepTheFollowerAtItsOffset)
{
    auto run = quvtest::sampleRun("links.py");
    const quvtest::ChildResult result = run->run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_NE(std::string::npos, result.out.find("offset 0.00 1.50 0.00\n")) << result.out;
}

TEST(GallerySamples, HmdFollowsTheSimulatedHeadset)
{
    auto run = quvtest::sampleRun("hmd.py");
    run->env("QUV_OPENVR_RUNTIME", ScriptRun::buildFile("bin/libquv_vrsim.so"));
    const quvtest::ChildResult result = run->run();
    EXPECT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_TRUE(quvtest::inOrder(result.out, {"headsets 1 controllers 1\n", "render size [1512, 1680] eye distance 0.064\n",
                                              "view follows the headset at 0.50 1.60 0.00\n"}));
}

} // namespace
