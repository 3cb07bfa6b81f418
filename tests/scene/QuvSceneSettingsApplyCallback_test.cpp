// The scene-settings callback puts its fog and ambient colour on the root
// state of the cull traversal that reaches it, with its lighting model, and on
// nothing else.

#include "effects/builtin/FogAttribute.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "scene/QuvSceneSettingsApplyCallback.h"

#include <osg/Fog>
#include <osgUtil/CullVisitor>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

namespace {

LoaderUtils::SceneSettings linearFog()
{
    LoaderUtils::SceneSettings settings;
    settings.fogMode = GL_LINEAR;
    settings.fogDensity = 0.25;
    settings.fogStart = 1.0;
    settings.fogEnd = 9.0;
    settings.fogColor = osg::Vec3f(0.1f, 0.2f, 0.3f);
    settings.ambientColor = osg::Vec3f(0.4f, 0.5f, 0.6f);
    return settings;
}

// A cull visitor with a root state graph of its own and nothing to cull.
struct Cull
{
    Cull() : visitor(new osgUtil::CullVisitor), root(new osgUtil::StateGraph)
    {
        visitor->setStateGraph(root.get());
    }
    const osg::StateSet* rootState() const { return root->getStateSet(); }

    osg::ref_ptr<osgUtil::CullVisitor> visitor;
    osg::ref_ptr<osgUtil::StateGraph> root;
};

TEST(SceneSettingsApply, TheCullRootStateGetsTheFogAndTheAmbientColour)
{
    osg::ref_ptr<QuvSceneSettingsApplyCallback> callback = new QuvSceneSettingsApplyCallback(linearFog());
    ASSERT_NE(nullptr, callback->getFog());
    EXPECT_FLOAT_EQ(1.0f, callback->getFog()->getStart());
    EXPECT_FLOAT_EQ(9.0f, callback->getFog()->getEnd());
    // The block's lighting model goes on the cull root beside the fog.
    quvfx::EffectAttribute* lightingModel = callback->getLightingEffect();
    ASSERT_NE(nullptr, lightingModel);
    EXPECT_EQ(quvfx::Effect::getTypeID("LightingModel", false), lightingModel->effect->typeId);

    osg::ref_ptr<osg::Node> model = new osg::Node;
    Cull cull;
    (*callback)(model.get(), cull.visitor.get());
    const osg::StateSet* state = cull.rootState();
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(callback->getFog(), state->getAttribute(osg::StateAttribute::FOG));
    EXPECT_EQ(osg::StateAttribute::ON, state->getMode(GL_FOG));
    EXPECT_EQ(callback->getAmbient(), state->getUniform("quvfx_AmbientColor"));
    EXPECT_EQ(lightingModel, state->getAttribute(static_cast<osg::StateAttribute::Type>(lightingModel->typeId)));
    // The model's own state is left alone.
    EXPECT_EQ(nullptr, model->getStateSet());
}

TEST(SceneSettingsApply, WithoutFogOnlyTheAmbientColourAndNothingOutsideTheCull)
{
    LoaderUtils::SceneSettings settings = linearFog();
    settings.fogMode = 0;
    osg::ref_ptr<QuvSceneSettingsApplyCallback> callback = new QuvSceneSettingsApplyCallback(settings);
    EXPECT_EQ(nullptr, callback->getFog());

    osg::ref_ptr<osg::Node> model = new osg::Node;
    Cull cull;
    (*callback)(model.get(), cull.visitor.get());
    ASSERT_NE(nullptr, cull.rootState());
    EXPECT_EQ(nullptr, cull.rootState()->getAttribute(osg::StateAttribute::FOG));
    EXPECT_NE(nullptr, cull.rootState()->getUniform("quvfx_AmbientColor"));

    // Other traversals only pass through.
    osg::ref_ptr<osg::NodeVisitor> update = new osg::NodeVisitor(osg::NodeVisitor::UPDATE_VISITOR,
                                                                  osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    (*callback)(model.get(), update.get());
    EXPECT_EQ(nullptr, model->getStateSet());
}

} // namespace
