// Lights and fog drawn for real through the scene composer in a 64 x 64
// window, with the effect files of the build: fog of each mode over an unlit
// quad, and lights of each kind over a plane of white diffuse material. The
// eye is at (0, 1.82, 0) looking along -z; the head light is off unless a
// test says otherwise, and the scene has no ambient light.

#include "effects/builtin/FogAttribute.h"
#include "effects/builtin/Light.h"
#include "render/quvosg/NamedUserData.h"
#include "scene/QuvLight.h"
#include "tests/effects/builtin/LitSceneTest.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Texture2D>
#include <osgDB/WriteFile>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using quvtest::engine;
using quvtest::kCentre;
using quvtest::kCorner;
using quvtest::litPlane;
using quvtest::RGB;

using LightAndFog = quvtest::LitSceneTest;

struct FogCase
{
    int mode;
    float density;
    RGB expected;
};

TEST_F(LightAndFog, EachFogModeMixesTheColourByDistance)
{
    if (!started())
        return;
    add(quvtest::quadAhead(40.0f, osg::Vec4(1, 1, 1, 1), 50.0f));
    engine().Scene_SetFogColor(0, 1.0f, 0.0f, 0.0f, 1.0f);
    const FogCase cases[] = {
        {GL_LINEAR, 0.01f, {255, 128, 128}},
        {GL_EXP, 0.01f, {255, 155, 155}},
        {GL_EXP2, 0.01f, {255, 199, 199}},
        {0, 0.01f, {255, 255, 255}},
    };
    quvtest::NotifyCapture log(osg::WARN);
    for (const FogCase& c : cases)
    {
        engine().Scene_SetFog(0, c.mode, 0.0f, 100.0f, c.density);
        const RGB read = centre();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(c.expected[channel], read[channel], 3) << "mode " << c.mode << ", channel " << channel;
    }
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(LightAndFog, ADeepCopyOfAFoggedGroupDrawsFogged)
{
    if (!started())
        return;
    osg::ref_ptr<osg::Group> fogged = new osg::Group;
    fogged->addChild(quvtest::quadAhead(40.0f, osg::Vec4(1, 1, 1, 1), 50.0f));
    osg::StateSet* stateSet = fogged->getOrCreateStateSet();
    quvfx::FogAttribute* fog = getOrCreateFogAttribute(stateSet);
    fog->setMode(osg::Fog::LINEAR);
    fog->setStart(0.0f);
    fog->setEnd(100.0f);
    fog->setColor(osg::Vec4(1, 0, 0, 1));
    stateSet->setMode(GL_FOG, osg::StateAttribute::ON);
    add(static_cast<osg::Group*>(fogged->clone(osg::CopyOp::DEEP_COPY_ALL)));
    EXPECT_TRUE(quvtest::sameColour(RGB{255, 128, 128}, centre()));
}

TEST_F(LightAndFog, ADirectionalLightShinesByTheAngleOfIncidence)
{
    if (!started())
        return;
    add(litPlane());
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, centre())) << "unlit";
    // 60 degrees off the plane's normal: N.L = 0.5.
    const int light = addLight(0.866f, 0.0f, -0.5f, 0.0f);
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_TRUE(quvtest::sameColour(RGB{128, 128, 128}, centre()));
    // A second light adds its share: 75.5 degrees off, N.L = 0.25.
    const int second = addLight(0.0f, 0.968f, -0.25f, 0.0f);
    EXPECT_TRUE(quvtest::sameColour(RGB{191, 191, 191}, centre()));

    engine().Light_SetEnabled(second, false);
    EXPECT_TRUE(quvtest::sameColour(RGB{128, 128, 128}, centre()));
    // Drawn fixed-function the light shines too, though the plane is no child of its source.
    world()->removeAttribute(composer.get());
    EXPECT_LE(120, centre()[0]) << "fixed function";
    composer->setOnStateSet(world(), osg::StateAttribute::ON);
    engine().Light_SetEnabled(light, false);
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, centre()));
    engine().Light_SetEnabled(light, true);
    EXPECT_TRUE(quvtest::sameColour(RGB{128, 128, 128}, centre()));
    engine().Node_Remove(light, true);
    nodes.erase(std::find(nodes.begin(), nodes.end(), light));
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, centre()));
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

// A loaded model whose own state switches on the OpenGL light of a scene
// light: darker once the light is switched off, also drawn fixed-function,
// where the light's parameters stay in the context; as bright as before once
// it is on again.
TEST_F(LightAndFog, ASwitchedOffLightNoLongerLightsAModelThatSwitchesItsOpenGLLightOn)
{
    if (!started())
        return;
    const int light = addLight(0.866f, 0.0f, -0.5f, 0.0f);
    osg::ref_ptr<osg::Group> model = new osg::Group;
    quvosg::addNamedUserDataContainer(model.get(), "__QUVANE_EXPORT__");
    model->addChild(litPlane());
    const auto mode = static_cast<osg::StateAttribute::GLMode>(GL_LIGHT0 + engine().Light_GetNumber(light));
    model->getOrCreateStateSet()->setMode(mode, osg::StateAttribute::ON);
    quvtest::TempDir folder;
    const std::string file = folder.file("lamp_on.osgt");
    ASSERT_TRUE(osgDB::writeNodeFile(*model, file));
    const int loaded = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_NE(-1, loaded);
    nodes.push_back(loaded);
    for (bool composed : {true, false})
    {
        if (!composed)
            world()->removeAttribute(composer.get());
        const RGB lit = centre();
        EXPECT_LE(120, lit[0]) << "composed " << composed;
        engine().Light_SetEnabled(light, false);
        const RGB off = centre();
        EXPECT_LE(off[0] + 100, lit[0]) << "composed " << composed;
        engine().Light_SetEnabled(light, true);
        EXPECT_TRUE(quvtest::sameColour(lit, centre())) << "composed " << composed;
    }
    composer->setOnStateSet(world(), osg::StateAttribute::ON);
}

TEST_F(LightAndFog, LightThreeShinesThroughItsOwnOpenGLLight)
{
    if (!started())
        return;
    add(litPlane());
    // Lights take the free numbers in turn: the first ones stay dark.
    int light = -1;
    for (int i = 0; i < 8 && (light == -1 || engine().Light_GetNumber(light) < 3); ++i)
    {
        if (light != -1)
            engine().Light_SetEnabled(light, false);
        light = addLight(0.866f, 0.0f, -0.5f, 0.0f);
    }
    ASSERT_EQ(3, engine().Light_GetNumber(light));
    EXPECT_TRUE(quvtest::sameColour(RGB{128, 128, 128}, centre()));
    engine().Light_SetEnabled(light, false);
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, centre()));
}

TEST_F(LightAndFog, APointLightIsBrightestBelowItself)
{
    if (!started())
        return;
    add(litPlane());
    addLight(0.0f, quvtest::kViewEyeHeight, 4.0f, 1.0f);
    const std::vector<RGB> read = frameReading({kCentre, kCorner});
    EXPECT_LE(read[1][0] + 40, read[0][0]);
    EXPECT_LT(0, read[1][0]);
}

TEST_F(LightAndFog, ASpotLightsOnlyInsideItsCone)
{
    if (!started())
        return;
    add(litPlane());
    const int spot = addLight(0.0f, quvtest::kViewEyeHeight, 4.0f, 1.0f);
    engine().Light_SetDirection(spot, 0.0f, 0.0f, 1.0f);
    engine().Light_SetSpotCutoff(spot, 20.0f);
    const std::vector<RGB> read = frameReading({kCentre, kCorner});
    EXPECT_LT(200, read[0][0]);
    EXPECT_TRUE(quvtest::sameColour(RGB{0, 0, 0}, read[1]));
}

TEST_F(LightAndFog, ASpotProjectsItsTextureInsideTheCone)
{
    if (!started())
        return;
    add(litPlane());
    // A spot at the light node's origin, placed in front of the plane, along -z.
    const int spot = addLight(0.0f, 0.0f, 0.0f, 1.0f);
    engine().Node_SetTranslation(spot, 0.0f, quvtest::kViewEyeHeight, 3.0f, 0);
    engine().Light_SetDirection(spot, 0.0f, 0.0f, 1.0f);
    engine().Light_SetSpotCutoff(spot, 45.0f);
    const RGB plain = centre();
    EXPECT_LT(200, plain[0]);

    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    std::copy(texels, texels + 16, image->data());
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    auto* light = dynamic_cast<QuvLight*>(engine().Node_Get(spot));
    ASSERT_NE(nullptr, light);
    light->getEffectLight()->setTexture(texture.get());
    // The four texels show in the four quarters around the centre.
    const std::vector<RGB> read = frameReading({{26, 26}, {38, 26}, {26, 38}, {38, 38}});
    // Lit a little less than fully off the cone's axis: each channel is full or empty.
    std::set<RGB> colours;
    for (const RGB& colour : read)
    {
        RGB texel{};
        for (int channel = 0; channel < 3; ++channel)
        {
            EXPECT_TRUE(colour[channel] < 8 || colour[channel] > 230) << channel << ": " << colour[channel];
            texel[channel] = colour[channel] > 128 ? 255 : 0;
        }
        colours.insert(texel);
    }
    EXPECT_EQ((std::set<RGB>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}), colours);
}

// An .obj sphere of radius 1.5 with normals and no material, centred where
// the loader's turn from z-up puts it 5 units ahead of the eye.
std::string writeSphere(const quvtest::TempDir& folder)
{
    const std::string path = folder.file("sphere.obj");
    std::ofstream out(path);
    const int rings = 24;
    const int segments = 32;
    const osg::Vec3 centre(0.0f, quvtest::kViewEyeHeight, -5.0f);
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s)
        {
            const double theta = osg::PI * r / rings;
            const double phi = 2.0 * osg::PI * s / segments;
            const osg::Vec3 n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            const osg::Vec3 v = centre + n * 1.5f;
            out << "v " << v.x() << " " << v.y() << " " << v.z() << "\nvn " << n.x() << " " << n.y() << " " << n.z()
                << "\n";
        }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            const int a = r * (segments + 1) + s + 1;
            const int b = a + segments + 1;
            out << "f " << a << "//" << a << " " << b << "//" << b << " " << b + 1 << "//" << b + 1 << "\n";
            out << "f " << a << "//" << a << " " << b + 1 << "//" << b + 1 << " " << a + 1 << "//" << a + 1 << "\n";
        }
    return path;
}

// The head light shines on a loaded model without lighting state of its own,
// drawn fixed-function and composed alike: bright where the surface faces the
// eye, darker towards the grazing edge, and nowhere black.
TEST_F(LightAndFog, TheHeadLightLightsALoadedModel)
{
    if (!started())
        return;
    engine().Light_SetEnabled(engine().View_GetHeadLight(0), true);
    quvtest::TempDir folder;
    const std::string file = writeSphere(folder);
    std::vector<std::pair<int, int>> row;
    for (int x = 0; x < 64; ++x)
        row.emplace_back(x, 32);
    const std::vector<RGB> background = frameReading(row);
    const int sphere = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_NE(-1, sphere);
    nodes.push_back(sphere);
    for (bool composed : {false, true})
    {
        if (!composed)
            world()->removeAttribute(composer.get());
        else
            composer->setOnStateSet(world(), osg::StateAttribute::ON);
        const std::vector<RGB> read = frameReading(row);
        int brightest = -1;
        int darkest = 256 * 3;
        int covered = 0;
        for (size_t i = 0; i < row.size(); ++i)
        {
            if (read[i] == background[i])
                continue;
            ++covered;
            const int sum = read[i][0] + read[i][1] + read[i][2];
            brightest = std::max(brightest, sum / 3);
            darkest = std::min(darkest, sum / 3);
        }
        EXPECT_LT(8, covered) << "composed " << composed;
        EXPECT_LE(darkest + 40, brightest) << "composed " << composed;
        EXPECT_LT(0, darkest) << "composed " << composed;
    }
}

} // namespace
