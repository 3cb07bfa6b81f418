// tests/bridge/fog_light.py through the runner stand-in on a private X
// server, in a 64 x 64 window with the effect files of the build: the script
// installs the scene composer, fogs an unlit white quad 50 units ahead with
// red linear fog from 0 to 100, then lights a plane with a directional light
// whose shadows a cube casts on it. The test writes the three models (already
// y-up) and reads the script's screenshots.

#include "render/quvosg/NamedUserData.h"
#include "tests/bridge/WindowColours.h"
#include "tests/support/ScriptRun.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Material>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <string>

namespace {

using quvtest::ChildResult;
using quvtest::RGB;
using quvtest::pixelOf;
using quvtest::ScriptRun;

// A model root the loader keeps in the engine's frame, holding the drawable.
osg::ref_ptr<osg::Group> model(osg::Drawable* drawable)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    quvosg::addNamedUserDataContainer(root.get(), "__QUVANE_EXPORT__");
    auto* geode = new osg::Geode;
    geode->addDrawable(drawable);
    root->addChild(geode);
    return root;
}

// A white square of half-size h in the x-y plane facing +z.
osg::Geometry* square(float h)
{
    return osg::createTexturedQuadGeometry(osg::Vec3(-h, -h, 0.0f), osg::Vec3(2.0f * h, 0.0f, 0.0f),
                                           osg::Vec3(0.0f, 2.0f * h, 0.0f));
}

void writeModels(const ScriptRun& run)
{
    osg::ref_ptr<osg::Group> quad = model(square(40.0f));
    quad->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    ASSERT_TRUE(osgDB::writeNodeFile(*quad, run.path("quad.osgt")));

    // White diffuse only: lit at 45 degrees it reads about 0.8 x 0.71 of white.
    osg::ref_ptr<osg::Group> plane = model(square(3.0f));
    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
    material->setAmbient(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    plane->getOrCreateStateSet()->setAttribute(material);
    plane->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::ON);
    ASSERT_TRUE(osgDB::writeNodeFile(*plane, run.path("plane.osgt")));

    osg::ref_ptr<osg::Group> cube = model(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f)));
    ASSERT_TRUE(osgDB::writeNodeFile(*cube, run.path("cube.osgt")));
}

TEST(FogLightScript, FogsTheQuadAndTheCubeShadowsThePlane)
{
    ScriptRun run("fog_light.py", ScriptRun::testFile("bridge/fog_light.py"));
    run.config("quv.window.width = 64\nquv.window.height = 64\n");
    run.file("script_checks.py", ScriptRun::testFile("bridge/script_checks.py"));
    writeModels(run);
    const ChildResult result = run.run();
    ASSERT_TRUE(quvtest::exitedWith(0, result));
    EXPECT_EQ(std::string::npos, result.out.find("FAILED")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("state done\n")) << result.out;

    osg::ref_ptr<osg::Image> fog = osgDB::readImageFile(run.path("fog.bmp"));
    ASSERT_TRUE(fog.valid());
    ASSERT_EQ(64, fog->s());
    const RGB fogged = pixelOf(*fog, 32, 32);
    EXPECT_TRUE(quvtest::nearColour(fogged, RGB{255, 128, 128}))
        << fogged[0] << " " << fogged[1] << " " << fogged[2];

    // At 90 degrees a point (x, y, -5) of the plane shows at 32 + 32 x / 5:
    // the light along (-1, 0, -1) throws the cube's shadow over x from -1 to 1.
    osg::ref_ptr<osg::Image> shadow = osgDB::readImageFile(run.path("shadow.bmp"));
    ASSERT_TRUE(shadow.valid());
    const RGB inShadow = pixelOf(*shadow, 29, 32);
    const RGB beside = pixelOf(*shadow, 19, 32);
    EXPECT_LT(80, beside[0]);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_LE(inShadow[channel], 0.7 * beside[channel])
            << "channel " << channel << ": " << inShadow[channel] << " against " << beside[channel];
}

} // namespace
