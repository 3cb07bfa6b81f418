// Lights through the facade: numbers within light groups, switching groups,
// the light's settings, and the lights of loaded models.

#include "core/Event.h"
#include "core/EventIds.h"
#include "core/QuvEngineState.h"
#include "effects/builtin/Light.h"
#include "effects/textures/QuvTexture.h"
#include "scene/QuvLight.h"
#include "scene/QuvLightHandler.h"
#include "tests/scene/LoaderTestSupport.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Observer>
#include <osg/Texture2D>
#include <osg/observer_ptr>

#include <OpenThreads/Mutex>

#include <gtest/gtest.h>

#include <vector>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install();

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }
QuvLight& lightOf(int id) { return *dynamic_cast<QuvLight*>(QuvEngineState::get().context().nodes.get(id)); }

// Each test works with its own groups and leaves group 0 active.
class Lights : public ::testing::Test
{
protected:
    void TearDown() override
    {
        engine().Light_SetActiveGroup(0);
        for (int id : _added)
            engine().Node_Remove(id, false);
    }

    int add(int group)
    {
        const int id = engine().AddLight(group, 0, -1);
        _added.push_back(id);
        return id;
    }

    // Whether the light's source carries its light (the light shines).
    static bool attached(int id) { return lightOf(id).getLightSource()->getLight() != nullptr; }

    std::vector<int> _added;
};

TEST_F(Lights, NumbersRunFromOneToSevenThenZeroThenShare)
{
    std::vector<int> numbers;
    for (int i = 0; i < 8; ++i)
        numbers.push_back(engine().Light_GetNumber(add(10)));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}), numbers);

    quvtest::NotifyCapture log;
    EXPECT_EQ(1, engine().Light_GetNumber(add(10)));
    EXPECT_TRUE(log.hasLine("** WARNING: Light group 10 already contains 8 lights")) << log.text();

    // Another group counts on its own.
    EXPECT_EQ(1, engine().Light_GetNumber(add(11)));
}

TEST_F(Lights, TheNinthOfGroupZeroWarnsWithItsNumber)
{
    for (int i = 0; i < 8; ++i)
        add(0);
    quvtest::NotifyCapture log;
    EXPECT_EQ(1, engine().Light_GetNumber(add(0)));
    EXPECT_TRUE(log.hasLine("** WARNING: Light group 0 already contains 8 lights"));
}

TEST_F(Lights, ARemovedLightsNumberIsReused)
{
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(add(12));
    ASSERT_EQ(3, engine().Light_GetNumber(ids[2]));
    ASSERT_TRUE(engine().Node_Remove(ids[2], false));
    EXPECT_EQ(3, engine().Light_GetNumber(add(12)));
}

TEST_F(Lights, SwitchingGroupsDetachesAndAttachesAndLeavesHeadLights)
{
    const int zeroA = add(0);
    const int zeroB = add(0);
    const int two = add(2);
    osg::ref_ptr<QuvLight> head = new QuvLight(static_cast<QuvView*>(nullptr));
    EXPECT_TRUE(attached(zeroA));
    EXPECT_FALSE(attached(two));
    EXPECT_EQ(0, head->GetNumber());
    EXPECT_EQ(-1, head->getGroup());

    engine().Light_SetActiveGroup(2);
    EXPECT_EQ(2, engine().Light_GetActiveGroup());
    EXPECT_FALSE(attached(zeroA));
    EXPECT_FALSE(attached(zeroB));
    EXPECT_TRUE(attached(two));
    EXPECT_NE(nullptr, head->getLightSource()->getLight());
    EXPECT_EQ(0, head->GetNumber());
    // The switch stays as the script set it.
    EXPECT_TRUE(engine().Light_GetEnabled(zeroA));
    EXPECT_FALSE(lightOf(zeroA).getEffectLight()->getEnabled());

    const int late = add(0);
    EXPECT_FALSE(attached(late));

    engine().Light_SetActiveGroup(0);
    EXPECT_TRUE(attached(zeroA));
    EXPECT_TRUE(attached(late));
    EXPECT_FALSE(attached(two));
}

TEST_F(Lights, EnabledAndActiveFlagsDetachTheLight)
{
    const int id = add(0);
    engine().Light_SetEnabled(id, false);
    EXPECT_FALSE(attached(id));
    EXPECT_FALSE(engine().Light_GetEnabled(id));
    engine().Light_SetEnabled(id, true);
    EXPECT_TRUE(attached(id));
    lightOf(id).SetObjectActive(false);
    EXPECT_FALSE(attached(id));
    lightOf(id).SetObjectActive(true);
    EXPECT_TRUE(attached(id));
}

TEST_F(Lights, SpotCutoffsAreClampedExceptNoCone)
{
    const int id = add(0);
    const std::pair<float, float> cases[] = {{120.0f, 90.0f}, {-5.0f, 0.0f}, {180.0f, 180.0f}, {45.0f, 45.0f}};
    for (const auto& c : cases)
    {
        engine().Light_SetSpotCutoff(id, c.first);
        EXPECT_EQ(c.second, lightOf(id).getLight()->getSpotCutoff()) << c.first;
    }
}

TEST_F(Lights, VectorsCrossTheFacadeFrame)
{
    const int id = add(0);
    engine().Light_SetPosition(id, 1, 2, 3, 0);
    EXPECT_EQ(osg::Vec4(1, 2, -3, 0), lightOf(id).getLight()->getPosition());
    engine().Light_SetDirection(id, 4, 5, 6);
    EXPECT_EQ(osg::Vec3(4, 5, -6), lightOf(id).getLight()->getDirection());
    engine().Light_SetSpotExponent(id, 7);
    engine().Light_SetConstantAttenuation(id, 0.5f);
    engine().Light_SetLinearAttenuation(id, 0.25f);
    engine().Light_SetQuadraticAttenuation(id, 0.125f);
    const osg::Light* light = lightOf(id).getLight();
    EXPECT_EQ(7.0f, light->getSpotExponent());
    EXPECT_EQ(0.5f, light->getConstantAttenuation());
    EXPECT_EQ(0.25f, light->getLinearAttenuation());
    EXPECT_EQ(0.125f, light->getQuadraticAttenuation());
}

TEST_F(Lights, ColoursIntensityAndAlpha)
{
    const int id = add(0);
    QuvLight& light = lightOf(id);
    float out[3];
    light.GetColor(out, nullptr, 1, 0);
    EXPECT_EQ(osg::Vec3(1, 1, 1), osg::Vec3(out[0], out[1], out[2]));

    light.SetColor(0.5f, 0.5f, 0.5f, nullptr, 0, 0);
    engine().Light_SetIntensity(id, 2.0f);
    light.GetColor(out, nullptr, 0, 0);
    EXPECT_EQ(osg::Vec3(1, 1, 1), osg::Vec3(out[0], out[1], out[2]));

    light.SetColor(0.1f, 0.2f, 0.3f, nullptr, 2, 0);
    light.GetColor(out, nullptr, 2, 0);
    EXPECT_EQ(osg::Vec3(0.1f, 0.2f, 0.3f), osg::Vec3(out[0], out[1], out[2]));
    light.SetColor(0.9f, 0.9f, 0.9f, nullptr, 3, 0);
    light.GetColor(out, nullptr, 3, 0);
    EXPECT_EQ(osg::Vec3(0, 0, 0), osg::Vec3(out[0], out[1], out[2]));

    light.SetAlpha(0.5f, nullptr, 0);
    EXPECT_EQ(0.5f, light.GetAlpha(nullptr, 0));
    EXPECT_EQ(0.5f, light.getLight()->getDiffuse().a());
    EXPECT_EQ(0.5f, light.getLight()->getSpecular().a());
    EXPECT_EQ(0.5f, light.getLight()->getAmbient().a());
    // The intensity still multiplies the colour, not the alpha.
    EXPECT_EQ(osg::Vec4(1, 1, 1, 0.5f), light.getLight()->getDiffuse());
}

TEST_F(Lights, PropertiesOfTheEffectLight)
{
    const int id = add(0);
    QuvLight& light = lightOf(id);
    float value[1] = {1.7f};
    light.SetProperty("shadow_texture_size", value, 1);
    float out[1] = {-1.0f};
    EXPECT_EQ(1, light.GetProperty("shadow_texture_size", out, 1));
    EXPECT_EQ(1.0f, out[0]);

    float toggle[1] = {-1.0f};
    light.SetProperty("baked_light", toggle, 1);
    EXPECT_EQ(1, light.GetProperty("baked_light", out, 1));
    EXPECT_EQ(1.0f, out[0]);
    light.SetProperty("baked_light", toggle, 1);
    light.GetProperty("baked_light", out, 1);
    EXPECT_EQ(0.0f, out[0]);

    float on[1] = {3.0f};
    light.SetProperty("baked_light", on, 0);
    light.GetProperty("baked_light", out, 1);
    EXPECT_EQ(0.0f, out[0]);
    EXPECT_EQ(0, light.GetProperty("baked_light", out, 0));
    EXPECT_EQ(0, light.GetProperty("baked", out, 1));
    // The settings travel with the osg::Light.
    light.SetProperty("baked_light", on, 1);
    bool baked = false;
    EXPECT_TRUE(light.getLight()->getUserValue("quvfx.light.baked", baked));
    EXPECT_TRUE(baked);
}

TEST_F(Lights, ShadowModesOutsideZeroAndOneAreRefused)
{
    const int id = add(0);
    engine().Light_SetShadowMode(id, 1);
    EXPECT_EQ(1, engine().Light_GetShadowMode(id));
    quvtest::NotifyCapture log;
    engine().Light_SetShadowMode(id, 2);
    EXPECT_TRUE(log.hasLine("** ERROR: Invalid shadow mode (2)")) << log.text();
    EXPECT_EQ(0, engine().Light_GetShadowMode(id));
    int stored = 0;
    EXPECT_FALSE(lightOf(id).getLight()->getUserValue("quvfx.light.shadow_mode", stored));
}

TEST_F(Lights, TheLightTextureNameSetsTheProjectedTexture)
{
    const int id = add(0);
    osg::ref_ptr<QuvTexture> texture = new QuvTexture;
    texture->SetTexture(new osg::Texture2D);
    lightOf(id).SetTexture(texture.get(), "quvfx.light", 0, 0, nullptr, 0);
    EXPECT_EQ(texture->GetTexture(), lightOf(id).getEffectLight()->getTexture());
    lightOf(id).SetTexture(nullptr, "quvfx.light", 0, 0, nullptr, 0);
    EXPECT_EQ(nullptr, lightOf(id).getEffectLight()->getTexture());
}

TEST_F(Lights, LightMembersOnOtherNodesDoNothing)
{
    const int group = engine().AddGroup(0, -1);
    _added.push_back(group);
    engine().Light_SetEnabled(group, true);
    engine().Light_SetSpotCutoff(group, 10.0f);
    EXPECT_EQ(-1, engine().Light_GetNumber(group));
    EXPECT_FALSE(engine().Light_GetEnabled(group));
    EXPECT_EQ(0, engine().Light_GetShadowMode(group));
    EXPECT_EQ(-1, engine().Light_GetNumber(-1));
    EXPECT_EQ(-1, engine().AddLight(0, 99, -1));
}

TEST_F(Lights, AModelsLightIsOneNodeOfKindFifteen)
{
    quvtest::TempDir folder;
    const std::string file = folder.file("lamp.osgt");
    quvtest::writeModel(*quvtest::lampModel(), file);
    const int model = engine().AddChild(0, -1, file.c_str(), 1);
    ASSERT_NE(-1, model);
    _added.push_back(model);
    const int first = engine().Node_GetChild(model, "lamp", 0);
    const int second = engine().Node_GetChild(model, "lamp", 0);
    ASSERT_NE(-1, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(15, engine().Node_GetType(first));
    // It joined the active group with the first free number (the file's 5 is replaced).
    EXPECT_EQ(1, engine().Light_GetNumber(first));
    EXPECT_TRUE(attached(first));

    // Still reachable after its group was switched off.
    const int other = engine().AddChild(0, -1, file.c_str(), 1);
    _added.push_back(other);
    engine().Light_SetActiveGroup(5);
    const int dark = engine().Node_GetChild(other, "lamp", 0);
    EXPECT_EQ(15, engine().Node_GetType(dark));
    EXPECT_NE(first, dark);
}

// Watches a light's effect light, which goes with the light; then asks the
// observer pointer to the light's source for the source, as anything the
// light's destruction runs may.
class SourceProbe : public osg::Observer
{
public:
    explicit SourceProbe(osg::LightSource* source) : _source(source), _observers(source->getOrCreateObserverSet()) {}
    void objectDeleted(void*) override
    {
        released = true;
        // The deleting thread holds the source's observer set while it
        // notifies; locking the pointer there would wait for ever.
        OpenThreads::Mutex* mutex = _observers->getObserverSetMutex();
        sourceObserversFree = mutex->trylock() == 0;
        if (!sourceObserversFree)
            return;
        mutex->unlock();
        osg::ref_ptr<osg::LightSource> source;
        sourceStillThere = _source.lock(source);
    }
    bool released = false;
    bool sourceObserversFree = false;
    bool sourceStillThere = true;

private:
    osg::observer_ptr<osg::LightSource> _source;
    osg::ref_ptr<osg::ObserverSet> _observers;
};

TEST_F(Lights, AWaitingLightGoesWithItsSourceAtTheNextSceneGraphStep)
{
    osg::ref_ptr<osg::LightSource> source = new osg::LightSource;
    source->setLight(new osg::Light);
    QuvLight* light = QuvLightHandler::instance().lightForSource(source.get());
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(light, QuvLightHandler::instance().lightForSource(source.get()));
    SourceProbe probe(source.get());
    // The effect light lives exactly as long as its light.
    osg::observer_ptr<quvfx::Light> effect = light->getEffectLight();
    effect->addObserver(&probe);
    source = nullptr;
    EXPECT_FALSE(probe.released) << "released inside the source's deletion notice";
    engine().SceneGraph_Update(quv::Event(UPDATE_EVENT));
    EXPECT_TRUE(probe.released);
    EXPECT_TRUE(probe.sourceObserversFree);
    EXPECT_FALSE(probe.sourceStillThere);
    osg::ref_ptr<quvfx::Light> left;
    if (effect.lock(left))
        left->removeObserver(&probe);

    osg::ref_ptr<osg::LightSource> empty = new osg::LightSource;
    empty->setLight(nullptr);
    EXPECT_EQ(nullptr, QuvLightHandler::instance().lightForSource(empty.get()));
    EXPECT_FALSE(QuvLightHandler::instance().getLight(empty.get()).valid());
}

} // namespace
