// data/samples/world.py, the tour, as a user runs it, in its 800 x 600
// window: once it says it is ready, the torus in the middle is shaded in many
// colours that change as its light circles, the floor below repeats its
// checker, and the label at the top, the fountain on the left and the button
// at the top right stand out from the background; then it ends by itself.

#include "tests/samples/SampleRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace {

using quvtest::Region;
using quvtest::RGB;
using quvtest::kBackground;
using quvtest::WindowImage;

const RGB kParticle{0, 255, 0};
const Region kModel{0.42, 0.37, 0.58, 0.48};  // the torus's far side, above its hole
const Region kText{0.3, 0.04, 0.7, 0.14};
const Region kFountain{0.08, 0.42, 0.3, 0.62}; // above the horizon, left of the torus
const Region kButton{0.77, 0.07, 0.93, 0.12};
const double kFloorRow = 0.93;

std::set<RGB> coloursIn(const WindowImage& image, const Region& region)
{
    std::set<RGB> colours;
    quvtest::eachPixel(image, region, [&](const RGB& pixel) { colours.insert(pixel); });
    return colours;
}

int changedPixels(const WindowImage& a, const WindowImage& b, const Region& region)
{
    int changed = 0;
    for (int y = static_cast<int>(region.top * a.height); y < static_cast<int>(region.bottom * a.height); ++y)
        for (int x = static_cast<int>(region.left * a.width); x < static_cast<int>(region.right * a.width); ++x)
            changed += quvtest::nearColour(a.at(x, y), b.at(x, y), 8) ? 0 : 1;
    return changed;
}

TEST(WorldSample, TheTourShowsEverySubsystemInPlaceAndEndsByItself)
{
    auto run = quvtest::sampleRun("world.py");
    ASSERT_TRUE(run->start());
    ASSERT_TRUE(run->waitForOutput("tour ready\n", 60.0)) << run->out() << run->err();
    const WindowImage first = run->capture();
    ASSERT_TRUE(first);
    ASSERT_EQ(800, first.width);

    EXPECT_EQ(0, quvtest::countLike(first, kModel, kBackground, 12)) << "the model does not cover its place";
    EXPECT_LE(4, quvtest::lightDarkChanges(first, kFloorRow));
    EXPECT_LE(300, quvtest::countUnlike(first, kText, kBackground));
    EXPECT_LE(500, quvtest::countUnlike(first, kButton, kBackground));

    // The light circles the torus: its shading changes from frame to frame,
    // in many colours once the light faces the place looked at (with the
    // light behind it, the place is darker and shows fewer). The fountain's
    // particles come and go: enough of them show in some frame.
    int changed = 0;
    std::size_t colours = coloursIn(first, kModel).size();
    int particles = quvtest::countLike(first, kFountain, kParticle);
    for (int i = 0; i < 100 && (changed < 200 || colours < 200 || particles < 40) && run->running(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const WindowImage later = run->capture();
        if (later && later.width == first.width && later.height == first.height)
        {
            changed = std::max(changed, changedPixels(first, later, kModel));
            colours = std::max(colours, coloursIn(later, kModel).size());
            particles = std::max(particles, quvtest::countLike(later, kFountain, kParticle));
        }
    }
    EXPECT_LE(200, changed);
    EXPECT_LE(200u, colours);
    EXPECT_LE(40, particles);

    EXPECT_TRUE(quvtest::exitedWith(0, run->wait()));
}

} // namespace
