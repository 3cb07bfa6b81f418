// Node render state drawn for real on an X server of the program's own: user
// clip planes in the world and node frames (also on a copied node), the
// per-cull state sets of node-frame planes, the frame-grab texture, texture
// generation in screen space, and bump mapping. Pixels are read from the back
// buffer before the swap.

#include "core/Quv.h"
#include "effects/textures/QuvTexture.h"
#include "scene/QuvNode.h"
#include "scene/QuvaneClipPlane.h"
#include "scene/QuvaneClipPlaneCallback.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/support/ArrayOf.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightSource>
#include <osg/Texture2D>

#include <string>
#include <utility>
#include <vector>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();
const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 320\nquv.window.height = 240\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

using quvtest::kBlue;
using quvtest::kGreen;
using quvtest::kRed;
using quvtest::quadAhead;
using quvtest::RGB;
using quvtest::sameColour;

const RGB kBlack{0, 0, 0};

// Quads stand 5 units ahead of view 0's eye, where one unit of x spans about
// 70 pixels of the 320 x 240 window.

// An image of the colours side by side, one texel each.
osg::Image* stripe(const std::vector<RGB>& colours)
{
    auto* image = new osg::Image;
    image->allocateImage(static_cast<int>(colours.size()), 1, 1, GL_RGB, GL_UNSIGNED_BYTE);
    unsigned char* data = image->data();
    for (const RGB& c : colours)
        for (int channel : c)
            *data++ = static_cast<unsigned char>(channel);
    return image;
}

osg::Texture2D* nearestTexture(osg::Image* image)
{
    auto* texture = new osg::Texture2D(image);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    texture->setResizeNonPowerOfTwoHint(false);
    return texture;
}

// A white quad ahead, unlit, with texture coordinates 0 to 1 and normals +z.
osg::Geode* texturedQuadAhead(float h, float distance = 5.0f)
{
    osg::Geode* geode = quadAhead(h, osg::Vec4(1, 1, 1, 1), distance);
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    geometry->setTexCoordArray(0, quvtest::arrayOf<osg::Vec2Array>({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}));
    geometry->setNormalArray(quvtest::filledArray<osg::Vec3Array>(6, osg::Vec3(0, 0, 1)), osg::Array::BIND_PER_VERTEX);
    return geode;
}

osg::ref_ptr<QuvTexture> textureHandle(osg::Texture* texture)
{
    osg::ref_ptr<QuvTexture> handle = new QuvTexture;
    handle->SetTexture(texture);
    return handle;
}

class NodeStateDraw : public quvtest::PixelFrameTest
{
protected:
    void SetUp() override
    {
        quvtest::PixelFrameTest::SetUp();
        if (started())
            engine().Window_SetClearColor(0, 0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Textures that were drawn go while their context still exists: the
    // next frame lets the last one's render lists go and deletes their GL
    // objects.
    void TearDown() override
    {
        for (int id : _added)
            engine().Node_Remove(id, true);
        if (started())
            quvtest::frame(engine());
        quvtest::PixelFrameTest::TearDown();
    }

    // Places the model in scene 0; its node id.
    int add(osg::Node* model)
    {
        const int id = quvtest::addModel(engine(), model, 0, -1);
        _added.push_back(id);
        return id;
    }

private:
    std::vector<int> _added;
};

// Left and right of the window centre, on the horizontal middle line.
const std::pair<int, int> kLeft{100, 120};
const std::pair<int, int> kRight{220, 120};

TEST_F(NodeStateDraw, AWorldPlaneClipsTheNodeAndItsCopyInTheWorld)
{
    const int original = add(quadAhead(1.0f, osg::Vec4(1, 0, 0, 1)));
    // The facade's plane x = 0 keeps x >= 0: the right half.
    engine().Node_SetClipPlane(original, 0, 1, 0, 0, 0, 0, "", 4);
    std::vector<RGB> read = frameReading({kLeft, kRight});
    EXPECT_TRUE(sameColour(kBlack, read[0]));
    EXPECT_TRUE(sameColour(kRed, read[1]));

    // The copy stands half a unit to the right: a plane read in its own frame
    // would keep only its part beyond x = 0.5; in the world it keeps x >= 0.
    const int copy = engine().Node_Copy(0, -1, original);
    ASSERT_GE(copy, 0);
    engine().Node_SetVisible(original, 0, "", 4);
    engine().Node_SetTranslation(copy, 0.5f, 0.0f, 0.0f, 0);
    const std::pair<int, int> worldQuarter{178, 120}; // world x about 0.25
    read = frameReading({worldQuarter, kLeft});
    EXPECT_TRUE(sameColour(kRed, read[0])) << "clipped in the copy's own frame";
    EXPECT_TRUE(sameColour(kBlack, read[1]));
}

TEST_F(NodeStateDraw, ANodeFramePlaneMovesWithItsNode)
{
    const int node = add(quadAhead(1.0f, osg::Vec4(1, 0, 0, 1)));
    engine().Node_SetClipPlane(node, 0, 1, 0, 0, 0, 1, "", 4);
    const std::pair<int, int> worldQuarter{178, 120};
    const std::pair<int, int> worldThreeQuarters{213, 120};
    std::vector<RGB> read = frameReading({worldQuarter, kLeft});
    EXPECT_TRUE(sameColour(kRed, read[0]));
    EXPECT_TRUE(sameColour(kBlack, read[1]));

    engine().Node_SetTranslation(node, 0.5f, 0.0f, 0.0f, 0);
    read = frameReading({worldQuarter, worldThreeQuarters});
    EXPECT_TRUE(sameColour(kBlack, read[0])) << "the plane moved to world x = 0.5";
    EXPECT_TRUE(sameColour(kRed, read[1]));
}

TEST_F(NodeStateDraw, EachCullOfAFrameHasItsOwnStateSetAndLaterFramesReuseThem)
{
    const int node = add(quadAhead(1.0f, osg::Vec4(1, 0, 0, 1)));
    engine().Node_SetClipPlane(node, 0, 1, 0, 0, 0, 1, "", 4);
    auto* callback = dynamic_cast<QuvaneClipPlaneCallback*>(engine().Node_Get(node)->getModel()->getCullCallback());
    ASSERT_NE(nullptr, callback);

    const int second = engine().AddWindow(0);
    ASSERT_EQ(1, second);
    quvtest::frame(engine());
    EXPECT_EQ(2u, callback->getStateSets().size()) << "two windows";

    const int third = engine().AddWindow(0);
    quvtest::frame(engine());
    ASSERT_EQ(3u, callback->getStateSets().size()) << "three culls in one frame";

    // One cull in the next frame reuses the first state set only.
    const auto planeOf = [&](unsigned i) {
        return static_cast<QuvaneClipPlane*>(
            callback->getStateSets()[i]->getAttribute(osg::StateAttribute::CLIPPLANE, 0));
    };
    const osg::Matrixd before1 = planeOf(1)->fixedMatrix;
    const osg::Matrixd before2 = planeOf(2)->fixedMatrix;
    engine().Window_SetVisible(second, 0, 0);
    engine().Window_SetVisible(third, 0, 0);
    engine().Node_SetTranslation(node, 0.5f, 0.0f, 0.0f, 0);
    quvtest::frame(engine());
    EXPECT_EQ(3u, callback->getStateSets().size());
    EXPECT_TRUE(planeOf(0)->useFixedMatrix);
    EXPECT_NE(before1, planeOf(0)->fixedMatrix);
    EXPECT_DOUBLE_EQ(before1.getTrans().x() + 0.5, planeOf(0)->fixedMatrix.getTrans().x());
    EXPECT_EQ(before1, planeOf(1)->fixedMatrix);
    EXPECT_EQ(before2, planeOf(2)->fixedMatrix);
}

TEST_F(NodeStateDraw, AGrabTextureShowsWhatWasDrawnBeforeIt)
{
    add(quadAhead(20.0f, osg::Vec4(1, 0, 0, 1), 8.0f));
    const int grabbing = add(texturedQuadAhead(1.0f));
    osg::ref_ptr<osg::Texture2D> target = new osg::Texture2D;
    target->setResizeNonPowerOfTwoHint(false);
    osg::ref_ptr<QuvTexture> handle = textureHandle(target.get());
    engine().Node_Get(grabbing)->SetTexture(handle.get(), "", 0, -1, "", 4);
    engine().Node_Get(grabbing)->SetScreenGrabTexture(handle.get(), "", 4);
    // Drawn after the red quad's bin.
    engine().Node_SetDrawOrder(grabbing, 10, "", 0, 4);
    std::vector<RGB> read = frameReading({{160, 120}});
    EXPECT_TRUE(sameColour(kRed, read[0]));
    read = frameReading({{160, 120}});
    EXPECT_TRUE(sameColour(kRed, read[0]));
}

TEST_F(NodeStateDraw, ScreenSpaceGenerationKeepsTheTextureFixedOnScreen)
{
    // Left half green, right half blue, over a quad wider than the view.
    const int node = add(texturedQuadAhead(30.0f));
    osg::ref_ptr<QuvTexture> handle = textureHandle(nearestTexture(stripe({kGreen, kBlue})));
    engine().Node_Get(node)->SetTexture(handle.get(), "", 0, -1, "", 4);
    QuvTextureGen screen{-2, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    engine().Node_SetTextureGen(node, &screen, "", 0, 4);
    const std::vector<std::pair<int, int>> points = {{150, 120}, {170, 120}, {20, 200}, {300, 40}};
    for (float yaw : {0.0f, 12.0f, -12.0f})
    {
        engine().View_SetRotationEuler(0, yaw, 0.0f, 0.0f, 0, 0);
        const std::vector<RGB> read = frameReading(points);
        EXPECT_TRUE(sameColour(kGreen, read[0])) << yaw;
        EXPECT_TRUE(sameColour(kBlue, read[1])) << yaw;
        EXPECT_TRUE(sameColour(kGreen, read[2])) << yaw;
        EXPECT_TRUE(sameColour(kBlue, read[3])) << yaw;
    }
}

// Light 1 shines straight at the quad (along +z of the model, the eye's +z).
osg::Group* bumpScene(osg::Geode* quad)
{
    auto* group = new osg::Group;
    auto* source = new osg::LightSource;
    source->getLight()->setLightNum(1);
    source->getLight()->setPosition(osg::Vec4(0, 0, 1, 0));
    group->addChild(source);
    group->addChild(quad);
    return group;
}

TEST_F(NodeStateDraw, BumpMappingLightsANormalMapFacingTheLight)
{
    struct Case
    {
        const char* what;
        RGB normal;
        bool bright;
    };
    const Case cases[] = {{"flat", {128, 128, 255}, true}, {"tilted away", {128, 128, 0}, false}};
    std::vector<int> nodes;
    for (const Case& c : cases)
    {
        for (int id : nodes)
            engine().Node_SetVisible(id, 0, "", 4);
        osg::Geode* quad = texturedQuadAhead(1.0f);
        quad->setName("surface");
        const int node = add(bumpScene(quad));
        nodes.push_back(node);
        osg::ref_ptr<QuvTexture> normalMap = textureHandle(nearestTexture(stripe({c.normal})));
        engine().Node_Get(node)->SetBumpMap(normalMap.get(), "surface", 0, 1);
        const RGB read = frameReading({{160, 120}})[0];
        for (int channel : read)
        {
            if (c.bright)
                EXPECT_GE(channel, 230) << c.what;
            else
                EXPECT_LE(channel, 25) << c.what;
        }
    }
}

} // namespace
