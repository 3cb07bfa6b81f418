#pragma once
// QuvLoadHandler: what the engine does with what the post-load walk finds in
// a model. Installed once by start-up; its calls are replayed on the main
// thread before the model is placed.
// - A light source becomes an engine light of the active light group (when it
//   carries an osg::Light).
// - A scene-settings block switches culling off on the root, so that the
//   block's values apply whatever the view, and adds a
//   QuvSceneSettingsApplyCallback as its cull callback.
// - An effect composer in the model makes the graphics state's shader
//   composer if there is none yet.

#include "scene/LoaderUtils.h"

class QuvLoadHandler : public LoaderUtils::LoadHandler
{
public:
    void lightSourceLoaded(osg::LightSource* lightSource) override;
    void applySceneSettings(osg::Node* root, const LoaderUtils::SceneSettings& settings) override;
    void effectComposerLoaded() override;

protected:
    ~QuvLoadHandler() override = default;
};
