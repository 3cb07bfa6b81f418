// Depth-map shadow passes culled without a graphics context: how the shadow
// cameras are fitted to the light and the casters, when a pass happens, and
// how the light's effect callback starts it.

#include "effects/builtin/ApplyLightEffectCallback.h"
#include "effects/builtin/DepthMapTechnique.h"
#include "effects/core/Effect.h"
#include "render/quvosg/NamedUserData.h"

#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/LightSource>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>
#include <osg/State>
#include <osg/TextureCubeMap>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// A cull visitor in a render stage of its own at a frame number, with the
// light positioned in that stage (unless null) and an identity view.
struct ShadowCull
{
    ShadowCull(const osg::Light* light, unsigned frame, bool composition = true)
        : visitor(new osgUtil::CullVisitor), stage(new osgUtil::RenderStage), graph(new osgUtil::StateGraph),
          state(new osg::State), stamp(new osg::FrameStamp)
    {
        stamp->setFrameNumber(frame);
        state->setFrameStamp(stamp.get());
        state->setShaderCompositionEnabled(composition);
        visitor->setState(state.get());
        visitor->setFrameStamp(stamp.get());
        visitor->setStateGraph(graph.get());
        visitor->setRenderStage(stage.get());
        stage->setViewport(new osg::Viewport(0, 0, 64, 64));
        visitor->pushViewport(stage->getViewport());
        visitor->pushProjectionMatrix(new osg::RefMatrix(osg::Matrixd::perspective(60.0, 1.0, 0.1, 100.0)));
        visitor->pushModelViewMatrix(new osg::RefMatrix(), osg::Transform::ABSOLUTE_RF);
        if (light)
            stage->addPositionedAttribute(nullptr, light);
    }

    // How many shadow stages the cull made.
    size_t passes() const { return stage->getPreRenderList().size(); }

    osg::ref_ptr<osgUtil::CullVisitor> visitor;
    osg::ref_ptr<osgUtil::RenderStage> stage;
    osg::ref_ptr<osgUtil::StateGraph> graph;
    osg::ref_ptr<osg::State> state;
    osg::ref_ptr<osg::FrameStamp> stamp;
};

// A box caster of half-size h at the centre, with the cast bit in its mask.
osg::Node* caster(const osg::Vec3& centre, float h = 1.0f)
{
    auto* geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(centre, 2.0f * h)));
    geode->setNodeMask(0x20);
    return geode;
}

const char* const kShadowEffect =
    "Effect {\nTexture2DShadow quvfx_LightShadowMap0 { }\nMatrix4 quvfx_LightShadowMatrix0 { }\n"
    "Float quvfx_LightShadowRange0 { value 0 }\n}\n";

class DepthMap : public ::testing::Test
{
protected:
    DepthMap() : light(new osg::Light(0)), root(new osg::Group), technique(new quvshadow::DepthMapTechnique)
    {
        technique->setLight(light.get());
        technique->setCastMask(0x20);
        technique->setShadowSize(256);
        technique->setName("Light0.ShadowMap");
        std::istringstream text(kShadowEffect);
        effect = quvfx::Effect::read(text, "<effect string>");
        technique->setEffect(effect.get());
    }

    // One cull of the shadow root at the frame in the graphics context; the
    // number of shadow stages it made.
    size_t cullAt(unsigned frame, unsigned context = 0)
    {
        ShadowCull cull(light.get(), frame);
        cull.state->setContextID(context);
        technique->cullShadowRoot(root.get(), cull.visitor.get());
        return cull.passes();
    }

    float range() const
    {
        float value = -1.0f;
        effect->getProperty("quvfx_LightShadowRange0")->get(value);
        return value;
    }

    osg::ref_ptr<osg::Light> light;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<quvshadow::DepthMapTechnique> technique;
    osg::ref_ptr<quvfx::Effect> effect;
};

TEST_F(DepthMap, ADirectionalLightFitsAnOrthographicMapToTheCasters)
{
    light->setPosition(osg::Vec4(0, 1, 0, 0));
    root->addChild(caster(osg::Vec3(0, 0, 0)));
    // Not a caster: it would widen the box.
    osg::ref_ptr<osg::Node> receiver = caster(osg::Vec3(50, 0, 0));
    receiver->setNodeMask(0x1);
    root->addChild(receiver.get());
    ASSERT_EQ(1u, cullAt(1));

    ASSERT_EQ(1u, technique->getCameras().size());
    const quvshadow::ShadowCamera& camera = *technique->getCameras()[0];
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(camera.getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    const double r = std::sqrt(3.0);
    EXPECT_NEAR(-r, left, 1e-6);
    EXPECT_NEAR(r, right, 1e-6);
    EXPECT_NEAR(-r, bottom, 1e-6);
    EXPECT_NEAR(r, top, 1e-6);
    EXPECT_NEAR(r, zNear, 1e-6);
    EXPECT_NEAR(3.0 * r, zFar, 1e-6);
    osg::Vec3d eye, centre, up;
    camera.getViewMatrixAsLookAt(eye, centre, up);
    EXPECT_NEAR(0.0, (eye - osg::Vec3d(0, 2.0 * r, 0)).length(), 1e-6);

    EXPECT_EQ("Light0.ShadowMap", camera.getName());
    EXPECT_EQ(osg::Camera::PRE_RENDER, camera.getRenderOrder());
    EXPECT_EQ(osg::Camera::FRAME_BUFFER_OBJECT, camera.getRenderTargetImplementation());
    EXPECT_EQ(osg::Transform::ABSOLUTE_RF_INHERIT_VIEWPOINT, camera.getReferenceFrame());
    EXPECT_EQ(256, static_cast<int>(camera.getViewport()->width()));

    // The map is a depth texture compared on lookup, lit outside; the effect samples it.
    const auto* map = dynamic_cast<const osg::Texture2D*>(technique->getShadowTexture());
    ASSERT_NE(nullptr, map);
    EXPECT_TRUE(map->getShadowComparison());
    EXPECT_EQ(GLint(GL_DEPTH_COMPONENT), map->getInternalFormat());
    EXPECT_EQ(osg::Vec4d(1, 1, 1, 1), map->getBorderColor());
    EXPECT_EQ(map, effect->textures.at("quvfx_LightShadowMap0")->texture.get());
    // The shadow matrix takes the casters' centre to the middle of the map and of its depth range.
    osg::Matrixf matrix;
    ASSERT_TRUE(effect->getProperty("quvfx_LightShadowMatrix0")->get(matrix));
    const osg::Vec3 mapped = osg::Vec3(0, 0, 0) * matrix;
    EXPECT_NEAR(0.0, (mapped - osg::Vec3(0.5f, 0.5f, 0.5f)).length(), 1e-5);
}

TEST_F(DepthMap, ASpotLightsFarPlaneFollowsTheCastersWithinItsBounds)
{
    struct Case
    {
        const char* what;
        osg::Vec3 casterCentre;
        double expectedFar;
    };
    const Case cases[] = {
        {"casters 2000 away", {0, 0, -2000}, 1000.0},
        {"casters at the light", {0, 0, 0}, 10.0},
        {"casters 20 away", {0, 0, -20}, 20.0 + std::sqrt(3.0)},
    };
    light->setPosition(osg::Vec4(0, 0, 0, 1));
    light->setDirection(osg::Vec3(0, 0, -1));
    light->setSpotCutoff(30.0f);
    unsigned frame = 1;
    for (const Case& c : cases)
    {
        root->removeChildren(0, root->getNumChildren());
        root->addChild(caster(c.casterCentre));
        ASSERT_EQ(1u, cullAt(frame++)) << c.what;
        const quvshadow::ShadowCamera& camera = *technique->getCameras()[0];
        double fovy, aspect, zNear, zFar;
        ASSERT_TRUE(camera.getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar)) << c.what;
        EXPECT_NEAR(60.0, fovy, 1e-4) << c.what;
        EXPECT_NEAR(0.1, zNear, 1e-6) << c.what;
        EXPECT_NEAR(c.expectedFar, zFar, 1e-3) << c.what;
    }

    // A cut-off of 90 (a half space) is drawn through 170 degrees, where twice
    // the cut-off would give a degenerate projection.
    light->setSpotCutoff(90.0f);
    ASSERT_EQ(1u, cullAt(frame));
    double fovy, aspect, zNear, zFar;
    ASSERT_TRUE(technique->getCameras()[0]->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
    EXPECT_NEAR(170.0, fovy, 1e-4);
}

TEST_F(DepthMap, APointLightRendersACubeMapOfDistancesAndASpotTurnedPointRebuildsIt)
{
    light->setPosition(osg::Vec4(0, 0, 0, 1));
    light->setSpotCutoff(30.0f);
    root->addChild(caster(osg::Vec3(0, 0, -5)));
    ASSERT_EQ(1u, cullAt(1));
    EXPECT_NE(nullptr, dynamic_cast<osg::Texture2D*>(technique->getShadowTexture()));

    light->setSpotCutoff(180.0f);
    EXPECT_EQ(6u, cullAt(2));
    auto* cube = dynamic_cast<osg::TextureCubeMap*>(technique->getShadowTexture());
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(GLint(GL_RGBA), cube->getInternalFormat());
    EXPECT_EQ(cube, effect->textures.at("quvfx_LightShadowMap0")->texture.get());
    ASSERT_EQ(6u, technique->getCameras().size());
    // Camera i looks along the axis of cube face i, as the lookup direction (d.x, -d.y, -d.z) expects.
    const osg::Vec3d lookups[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
    {
        const quvshadow::ShadowCamera& camera = *technique->getCameras()[static_cast<size_t>(i)];
        double fovy, aspect, zNear, zFar;
        ASSERT_TRUE(camera.getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar));
        EXPECT_NEAR(90.0, fovy, 1e-4) << i;
        EXPECT_NEAR(1000.0, zFar, 1e-2) << i;
        osg::Vec3d eye, centre, up;
        camera.getViewMatrixAsLookAt(eye, centre, up);
        const osg::Vec3d d = centre - eye;
        EXPECT_NEAR(0.0, (osg::Vec3d(d.x(), -d.y(), -d.z()) - lookups[i]).length(), 1e-6) << i;
    }
    float lightRange = 0.0f;
    ASSERT_NE(nullptr, technique->getPassStateSet()->getUniform("light_range"));
    technique->getPassStateSet()->getUniform("light_range")->get(lightRange);
    EXPECT_EQ(1000.0f, lightRange);
    EXPECT_EQ(1000.0f, range());
}

TEST_F(DepthMap, OnePassPerFrameAndNoneForALightThatIsNotPositioned)
{
    light->setPosition(osg::Vec4(0, 1, 0, 0));
    root->addChild(caster(osg::Vec3(0, 0, 0)));
    EXPECT_EQ(1u, cullAt(1));
    // Another window or eye of the same frame and graphics context.
    EXPECT_EQ(0u, cullAt(1));
    // A window of another context samples only a map drawn in that context.
    EXPECT_EQ(1u, cullAt(1, 1));
    EXPECT_EQ(0u, cullAt(1, 1));
    EXPECT_EQ(1u, cullAt(2));

    // Not positioned in the stage: no pass, and the frame stays open.
    ShadowCull unpositioned(nullptr, 3);
    technique->cullShadowRoot(root.get(), unpositioned.visitor.get());
    EXPECT_EQ(0u, unpositioned.passes());
    EXPECT_EQ(2, technique->getLastFrame(0));
    EXPECT_EQ(1u, cullAt(3));

    // Disabled, or the light gone: nothing.
    technique->setEnabled(false);
    EXPECT_EQ(0u, cullAt(4));
    technique->setEnabled(true);
    light = nullptr;
    EXPECT_EQ(nullptr, technique->getLight());
    EXPECT_EQ(0, technique->getLightKind());
    EXPECT_EQ(0u, cullAt(5));
}

TEST(ShadowGeometry, PerpendicularAvoidsTheUpAxis)
{
    struct Case
    {
        osg::Vec3d v;
        osg::Vec3d expected;
    };
    const Case cases[] = {
        {{0, 0, -1}, {1, 0, 0}},
        {{0, 2, 0}, {1, 0, 0}},
        {{0, -1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(0.0, (quvshadow::perpendicular(c.v) - c.expected).length(), 1e-9) << c.v.x() << c.v.y() << c.v.z();
}

// The light's effect callback starts the pass from the shadow root above the
// light's source, with shader composition on, and lights nothing inside a pass.
TEST_F(DepthMap, TheLightCallbackRunsThePassFromTheTaggedRoot)
{
    light->setPosition(osg::Vec4(0, 1, 0, 0));
    osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
    source->setLight(light.get());
    osg::ref_ptr<osg::MatrixTransform> between = new osg::MatrixTransform;
    between->addChild(source.get());
    root->addChild(between.get());
    root->addChild(caster(osg::Vec3(0, 0, 0)));
    osg::ref_ptr<quvfx::ApplyLightEffectCallback> callback = new quvfx::ApplyLightEffectCallback(0);
    callback->setTechnique(technique.get());

    struct Case
    {
        const char* what;
        bool tagged;
        bool composition;
        size_t passes;
    };
    const Case cases[] = {
        {"untagged", false, true, 0},
        {"fixed function", true, false, 0},
        {"tagged, composed", true, true, 1},
    };
    unsigned frame = 1;
    for (const Case& c : cases)
    {
        if (c.tagged)
            quvosg::addNamedUserDataContainer(root.get(), "quvfx.shadow_root");
        ShadowCull cull(light.get(), frame++, c.composition);
        cull.visitor->pushOntoNodePath(root.get());
        cull.visitor->pushOntoNodePath(between.get());
        cull.visitor->pushOntoNodePath(source.get());
        (*callback)(source.get(), cull.visitor.get());
        EXPECT_EQ(c.passes, cull.passes()) << c.what;
        ASSERT_NE(nullptr, cull.graph->getStateSet()) << c.what;
        EXPECT_EQ(osg::StateAttribute::ON, cull.graph->getStateSet()->getMode(GL_LIGHT0)) << c.what;
    }

    // Inside a shadow pass the callback only traverses.
    ShadowCull inPass(light.get(), frame++);
    osg::ref_ptr<quvshadow::ShadowCamera> camera = new quvshadow::ShadowCamera;
    inPass.visitor->pushOntoNodePath(root.get());
    inPass.visitor->pushOntoNodePath(camera.get());
    EXPECT_TRUE(quvshadow::isInShadowPass(inPass.visitor.get()));
    (*callback)(source.get(), inPass.visitor.get());
    EXPECT_EQ(nullptr, inPass.graph->getStateSet());
    EXPECT_EQ(0u, inPass.passes());
}

} // namespace
