// tests/effects/builtin/fixed_function.py through the runner on a private X
// server in a 64 x 64 window: an unlit quad of four vertex colours whose
// texture modulates them, loaded plain and drawn fixed-function, then loaded
// with the conversion's flags under the scene composer, looks the same.

#include "render/quvosg/NamedUserData.h"
#include "tests/support/ScriptRun.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

using quvtest::RGB;
using quvtest::ScriptRun;

// A model root the loader keeps in the engine's frame: an unlit quad of
// half-size 2 facing +z with red, green, blue and white corners, modulated
// by a 4 x 4 texture of grey steps in one of three channels each.
osg::ref_ptr<osg::Group> tintedQuad(const ScriptRun& run)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            unsigned char* texel = image->data(x, y);
            for (int c = 0; c < 3; ++c)
                texel[c] = static_cast<unsigned char>(c == (x + y) % 3 ? 255 : 96 + 40 * x);
        }
    image->setFileName("steps.png");
    EXPECT_TRUE(osgDB::writeImageFile(*image, run.path("steps.png")));
    auto* texture = new osg::Texture2D(image.get());
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);

    osg::Geometry* quad = osg::createTexturedQuadGeometry(osg::Vec3(-2.0f, -2.0f, 0.0f), osg::Vec3(4.0f, 0.0f, 0.0f),
                                                          osg::Vec3(0.0f, 4.0f, 0.0f));
    auto* colours = new osg::Vec4Array;
    for (const osg::Vec4& colour : {osg::Vec4(1, 0, 0, 1), osg::Vec4(0, 1, 0, 1), osg::Vec4(0, 0, 1, 1),
                                    osg::Vec4(1, 1, 1, 1)})
        colours->push_back(colour);
    quad->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    osg::StateSet* state = quad->getOrCreateStateSet();
    state->setTextureAttributeAndModes(0, texture);
    state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::MODULATE));
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    osg::ref_ptr<osg::Group> root = new osg::Group;
    quvosg::addNamedUserDataContainer(root.get(), "__QUVANE_EXPORT__");
    auto* geode = new osg::Geode;
    geode->addDrawable(quad);
    root->addChild(geode);
    return root;
}

TEST(FixedFunctionScript, AConvertedModelUnderTheSceneComposerLooksAsBefore)
{
    ScriptRun run("fixed_function.py", ScriptRun::testFile("effects/builtin/fixed_function.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    ASSERT_TRUE(osgDB::writeNodeFile(*tintedQuad(run), run.path("tinted.osgt")));
    ASSERT_TRUE(quvtest::passedChecks(run.run(), "conversion done"));

    osg::ref_ptr<osg::Image> plain = osgDB::readImageFile(run.path("plain.bmp"));
    osg::ref_ptr<osg::Image> converted = osgDB::readImageFile(run.path("converted.bmp"));
    ASSERT_TRUE(plain.valid() && converted.valid());
    ASSERT_EQ(64, plain->s());
    ASSERT_EQ(64, converted->s());
    const auto at = [](const osg::Image& image, int x, int y) {
        const unsigned char* p = image.data(x, y);
        return RGB{p[0], p[1], p[2]};
    };
    const RGB background = at(*plain, 0, 0);
    std::set<RGB> colours;
    int covered = 0;
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const RGB before = at(*plain, x, y);
            const RGB after = at(*converted, x, y);
            if (before != background)
            {
                ++covered;
                colours.insert(before);
            }
            for (int c = 0; c < 3; ++c)
                if (std::abs(before[c] - after[c]) > 6)
                {
                    ++differing;
                    break;
                }
        }
    // At 90 degrees the quad, 4 ahead, covers the middle half of the window.
    EXPECT_LT(900, covered);
    EXPECT_LE(100u, colours.size()) << "the vertex colours and the texture both show";
    // Rasterisation may differ along an edge, nowhere else.
    EXPECT_GE(covered / 50, differing);
}

} // namespace
