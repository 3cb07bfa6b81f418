#include "scene/QuvLoadHandler.h"

#include "core/QuvGlobalState.h"
#include "scene/QuvLightHandler.h"
#include "scene/QuvSceneSettingsApplyCallback.h"

#include <osg/Node>

void QuvLoadHandler::lightSourceLoaded(osg::LightSource* lightSource)
{
    QuvLightHandler::instance().lightForSource(lightSource);
}

void QuvLoadHandler::applySceneSettings(osg::Node* root, const LoaderUtils::SceneSettings& settings)
{
    if (!root)
        return;
    root->setCullingActive(false);
    root->addCullCallback(new QuvSceneSettingsApplyCallback(settings));
}

void QuvLoadHandler::effectComposerLoaded()
{
    QuvGlobalState::get().initShaderComposer();
}
