#pragma once
// The scene of the light and shadow render checks: the engine's 64 x 64
// window on a private X server, "fx/scene_composer.quvfx" on the world group,
// the head light off and no ambient light. The eye is at (0, 1.82, 0)
// looking along -z. Include once per test program: it installs the server
// and the engine.

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/QuvScene.h"
#include "tests/render/PixelFrameTest.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/PrivateXvfb.h"

#include <osg/Geometry>
#include <osg/Material>
#include <osgDB/FileUtils>

#include <string>
#include <utility>
#include <vector>

namespace quvtest {

inline const auto* const xvfb = quvtest::PrivateXvfb::install();
inline const auto* const environment =
    quvtest::EngineEnvironment::install("quv.window.width = 64\nquv.window.height = 64\n");

inline Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

inline const std::pair<int, int> kCentre{32, 32};
inline const std::pair<int, int> kCorner{4, 4};

// Gives the geode's first geometry one normal, lighting on and a white
// diffuse material without ambient or specular; the geode.
inline osg::Geode* whiteLit(osg::Geode* geode, const osg::Vec3& normal)
{
    auto* geometry = geode->getDrawable(0)->asGeometry();
    auto* normals = new osg::Vec3Array;
    normals->push_back(normal);
    geometry->setNormalArray(normals, osg::Array::BIND_OVERALL);
    osg::StateSet* stateSet = geode->getOrCreateStateSet();
    stateSet->setMode(GL_LIGHTING, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
    auto* material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
    material->setAmbient(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    stateSet->setAttribute(material);
    return geode;
}

// A plane facing the eye, 5 units ahead, of half-size h, with the normal
// (0, 0, 1), in white diffuse material without specular, lighting on.
inline osg::Geode* litPlane(float h = 3.0f)
{
    return whiteLit(quvtest::quadAhead(h, osg::Vec4(1, 1, 1, 1)), osg::Vec3(0, 0, 1));
}

class LitSceneTest : public quvtest::PixelFrameTest
{
protected:
    void SetUp() override
    {
        quvtest::PixelFrameTest::SetUp();
        if (!started())
            return;
        QuvGlobalState::get().initShaderComposer();
        const std::string path = osgDB::findDataFile("fx/scene_composer.quvfx");
        ASSERT_FALSE(path.empty());
        composer = quvfx::EffectCache::instance().getComposer(quvtest::readFile(path));
        ASSERT_TRUE(composer.valid());
        composer->setOnStateSet(world(), osg::StateAttribute::ON);
        engine().Light_SetEnabled(engine().View_GetHeadLight(0), false);
    }

    void TearDown() override
    {
        quvtest::PixelFrameTest::TearDown();
        if (!started())
            return;
        for (int node : nodes)
            engine().Node_Remove(node, true);
        engine().Scene_SetFog(0, 0, 0.0f, 0.0f, 0.0f);
        world()->removeAttribute(composer.get());
        engine().Light_SetEnabled(engine().View_GetHeadLight(0), true);
        quvtest::frame(engine());
    }

    osg::StateSet* world() { return engine().Scene_Get(0)->GetWorldRoot()->getOrCreateStateSet(); }

    int add(osg::Node* model)
    {
        nodes.push_back(quvtest::addModel(engine(), model, 0, -1));
        return nodes.back();
    }

    // A light of the scene at the position (engine coordinates, z towards the eye).
    int addLight(float x, float y, float z, float w)
    {
        const int light = engine().AddLight(0, 0, -1);
        EXPECT_NE(-1, light);
        engine().Light_SetPosition(light, x, y, z, w);
        engine().Node_SetColor(light, 1.0f, 1.0f, 1.0f, nullptr, 0, 0);
        nodes.push_back(light);
        return light;
    }

    RGB centre() { return frameReading({kCentre})[0]; }

    osg::ref_ptr<quvfx::EffectComposerAttribute> composer;
    std::vector<int> nodes;
};

} // namespace quvtest
