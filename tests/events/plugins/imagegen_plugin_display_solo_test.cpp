// Image generators drawn for real: the texture a generator refreshes, shown
// on a quad, changes colour from one frame to the next, for every instance
// of the library.

#include "core/Quv.h"
#include "effects/textures/QuvTexture.h"
#include "tests/events/plugins/PluginHostTestSupport.h"
#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Geometry>

#include <gtest/gtest.h>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
auto* const installation = quvtest::InstallationEnvironment::install(
    [](const quvtest::InstallationEnvironment&) { return "quv.window.width = 320\nquv.window.height = 240\n"; });

Quv& engine() { return quvtest::InstallationEnvironment::engine(); }

// A white unlit quad of half-size 1 ahead of the eye, centred at x, showing the whole texture.
osg::Geode* texturedQuadAt(float x, osg::Texture* texture)
{
    osg::Geode* geode = quvtest::flatQuad(x - 1.0f, quvtest::kEyeHeight - 1.0f, x + 1.0f, quvtest::kEyeHeight + 1.0f,
                                          -5.0f, osg::Vec4(1, 1, 1, 1));
    auto* coordinates = new osg::Vec2Array;
    for (const auto& c : {osg::Vec2(0, 0), osg::Vec2(1, 0), osg::Vec2(1, 1), osg::Vec2(0, 0), osg::Vec2(1, 1),
                          osg::Vec2(0, 1)})
        coordinates->push_back(c);
    geode->getDrawable(0)->asGeometry()->setTexCoordArray(0, coordinates);
    geode->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
    return geode;
}

// Which of red, green and blue the pixel shows; -1 for anything else.
int primaryOf(const quvtest::RGB& pixel)
{
    const quvtest::RGB primaries[3] = {quvtest::kRed, quvtest::kGreen, quvtest::kBlue};
    for (int i = 0; i < 3; ++i)
        if (quvtest::sameColour(primaries[i], pixel))
            return i;
    return -1;
}

TEST(ImageGenPlugin, EachInstancesTextureShowsANewColourEveryFrame)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_TRUE(engine().Init(0));
    ASSERT_TRUE(engine().BeginRenderLoop());
    quvtest::installPlugin("test_imagegen");
    const int first = engine().AddImageGen("test_imagegen.dll", 0, "", 0, 0, 0, 0);
    const int second = engine().AddImageGen("test_imagegen.dll", 0, "", 0, 0, 0, 0);
    ASSERT_NE(-1, first);
    ASSERT_NE(-1, second);
    quvtest::addModel(engine(), texturedQuadAt(-1.2f, engine().Tex_Get(first, 0)->GetTexture()), 0, -1);
    quvtest::addModel(engine(), texturedQuadAt(1.2f, engine().Tex_Get(second, 0)->GetTexture()), 0, -1);
    engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.0f, 1.0f);

    quvtest::FrameReading reading;
    std::vector<quvtest::RGB> previous = reading(engine(), {{110, 120}, {210, 120}});
    for (int frame = 0; frame < 4; ++frame)
    {
        const std::vector<quvtest::RGB> pixels = reading(engine(), {{110, 120}, {210, 120}});
        ASSERT_EQ(2u, pixels.size());
        for (int quad = 0; quad < 2; ++quad)
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", quad " << quad);
            EXPECT_NE(-1, primaryOf(pixels[quad]));
            EXPECT_NE(primaryOf(previous[quad]), primaryOf(pixels[quad]));
        }
        previous = pixels;
    }
    reading.stop();
}

} // namespace
