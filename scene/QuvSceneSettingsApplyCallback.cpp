#include "scene/QuvSceneSettingsApplyCallback.h"

#include "effects/builtin/FogAttribute.h"
#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/EffectAttribute.h"
#include "render/quvosg/GraphUtils.h"


QuvSceneSettingsApplyCallback::QuvSceneSettingsApplyCallback(const LoaderUtils::SceneSettings& settings)
{
    if (settings.fogMode != 0)
    {
        _fog = new quvfx::FogAttribute;
        _fog->setMode(static_cast<osg::Fog::Mode>(settings.fogMode));
        _fog->setColor(osg::Vec4(settings.fogColor, 1.0f));
        _fog->setDensity(static_cast<float>(settings.fogDensity));
        _fog->setStart(static_cast<float>(settings.fogStart));
        _fog->setEnd(static_cast<float>(settings.fogEnd));
    }
    _ambient = new osg::Uniform("quvfx_AmbientColor", settings.ambientColor);
    if (quvfx::Effect* effect = createLightingModelEffect(settings.diffuseModel, settings.specularModel))
        _lightingEffect = new quvfx::EffectAttribute(effect);
}

QuvSceneSettingsApplyCallback::~QuvSceneSettingsApplyCallback() = default;

quvfx::FogAttribute* QuvSceneSettingsApplyCallback::getFog() const
{
    return _fog.get();
}

quvfx::EffectAttribute* QuvSceneSettingsApplyCallback::getLightingEffect() const
{
    return _lightingEffect.get();
}

void QuvSceneSettingsApplyCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    if (osg::StateSet* stateSet = quvosg::cullRootStateSet(visitor))
    {
        if (_fog)
            stateSet->setAttributeAndModes(_fog.get(), osg::StateAttribute::ON);
        if (_lightingEffect)
            stateSet->setAttribute(_lightingEffect.get(), osg::StateAttribute::ON);
        stateSet->addUniform(_ambient.get(), osg::StateAttribute::ON);
    }
    traverse(node, visitor);
}
