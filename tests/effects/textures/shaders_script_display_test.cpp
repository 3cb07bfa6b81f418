// tests/effects/textures/shaders.py through the runner on a private X server
// in a 64 x 64 window: the test writes a 2 x 2 texture of four colours and an
// unlit quad of half-size 2; the script saves the texture again, shows it on
// the left quad through its shader and tint, paints the right quad by an
// effect, and saves the window before and after changing tint and paint.

#include "render/quvosg/NamedUserData.h"
#include "tests/support/ScriptRun.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;

// Texels from the bottom left: red, green (right of it), blue (above it), white.
const RGB kTexels[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

osg::ref_ptr<osg::Image> checker()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 4; ++i)
    {
        unsigned char* texel = image->data(i % 2, i / 2);
        for (int c = 0; c < 3; ++c)
            texel[c] = static_cast<unsigned char>(kTexels[i][c]);
    }
    return image;
}

// A model root the loader keeps in the engine's frame: an unlit white square
// of half-size 2 facing +z, coordinates 0 to 1 across it.
osg::ref_ptr<osg::Group> quadModel()
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    quvosg::addNamedUserDataContainer(root.get(), "__QUVANE_EXPORT__");
    auto* geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(-2.0f, -2.0f, 0.0f), osg::Vec3(4.0f, 0.0f, 0.0f),
                                                       osg::Vec3(0.0f, 4.0f, 0.0f)));
    root->addChild(geode);
    root->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return root;
}

RGB pixelOf(const osg::Image& image, int x, int y)
{
    const unsigned char* p = image.data(x, y);
    return RGB{p[0], p[1], p[2]};
}

RGB times(const RGB& colour, const RGB& tint)
{
    return RGB{colour[0] * tint[0] / 255, colour[1] * tint[1] / 255, colour[2] * tint[2] / 255};
}

// The four texels on the left quad, tinted, and the paint on the right one.
void expectWindow(const std::string& file, const RGB& tint, const RGB& paint)
{
    SCOPED_TRACE(file);
    osg::ref_ptr<osg::Image> window = osgDB::readImageFile(file);
    ASSERT_TRUE(window.valid());
    ASSERT_EQ(64, window->s());
    // At 90 degrees a point (x, y, -5) of the eye's frame shows at 32 + 32 x / 5.
    const int columns[2] = {12, 25};
    const int rows[2] = {26, 38};
    for (int i = 0; i < 4; ++i)
    {
        const RGB read = pixelOf(*window, columns[i % 2], rows[i / 2]);
        EXPECT_TRUE(quvtest::nearColour(times(kTexels[i], tint), read))
            << "texel " << i << ": " << read[0] << " " << read[1] << " " << read[2];
    }
    const RGB right = pixelOf(*window, 45, 32);
    EXPECT_TRUE(quvtest::nearColour(paint, right)) << right[0] << " " << right[1] << " " << right[2];
}

TEST(ShadersScript, ATintedTextureAndAPaintedEffectAndTheTextureSavedAgain)
{
    ScriptRun run("shaders.py", ScriptRun::testFile("effects/textures/shaders.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    const osg::ref_ptr<osg::Image> image = checker();
    ASSERT_TRUE(osgDB::writeImageFile(*image, run.path("checker.png")));
    ASSERT_TRUE(osgDB::writeNodeFile(*quadModel(), run.path("quad.osgt")));
    ASSERT_TRUE(quvtest::passedChecks(run.run(), "shaders done"));

    osg::ref_ptr<osg::Image> saved = osgDB::readImageFile(run.path("saved.png"));
    ASSERT_TRUE(saved.valid());
    ASSERT_EQ(2, saved->s());
    ASSERT_EQ(2, saved->t());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixelOf(*image, i % 2, i / 2), pixelOf(*saved, i % 2, i / 2)) << "texel " << i;

    expectWindow(run.path("first.bmp"), RGB{0, 255, 255}, RGB{255, 0, 255});
    expectWindow(run.path("second.bmp"), RGB{255, 255, 0}, RGB{255, 255, 0});
}

} // namespace
