#pragma once
// QuvSceneSettingsApplyCallback: the cull callback on the root of a model
// that carries a scene-settings block. In every cull traversal that reaches
// the model it puts the block's fog (when its mode is not 0), its
// lighting-model effect (when one could be made) and the ambient colour
// uniform "quvfx_AmbientColor" on the root state of that traversal, so they
// act on everything drawn in it, then traverses. Its object identity is
// osg::NodeCallback's: a clone is a plain callback and files never hold it.

#include "scene/LoaderUtils.h"

#include <osg/NodeCallback>
#include <osg/Uniform>
#include <osg/ref_ptr>

namespace quvfx {
class EffectAttribute;
class FogAttribute;
} // namespace quvfx

class QuvSceneSettingsApplyCallback : public osg::NodeCallback
{
public:
    explicit QuvSceneSettingsApplyCallback(const LoaderUtils::SceneSettings& settings);

    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // The fog, or null when the block's fog mode is 0.
    quvfx::FogAttribute* getFog() const;
    // The lighting-model effect attribute, or null.
    quvfx::EffectAttribute* getLightingEffect() const;
    // The ambient colour uniform.
    osg::Uniform* getAmbient() const { return _ambient.get(); }

protected:
    ~QuvSceneSettingsApplyCallback() override;

private:
    osg::ref_ptr<quvfx::FogAttribute> _fog;
    osg::ref_ptr<quvfx::EffectAttribute> _lightingEffect;
    osg::ref_ptr<osg::Uniform> _ambient;
};
