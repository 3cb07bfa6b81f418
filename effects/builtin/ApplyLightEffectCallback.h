#pragma once
// quvfx::ApplyLightEffectCallback: the cull callback on a light's source node
// that makes the light shine on everything the cull pass draws, wherever the
// source sits in the graph: on the cull visitor's root state (which the scene
// view clears before every cull) it switches the OpenGL light of its number
// on and puts the light's effect. A light that is disabled, removed or not
// culled therefore lights nothing in the next frame. A disabled one also
// forces its OpenGL light off there (unless a shining light of its number
// switched it on in the pass): a model whose own state switches that light on
// would otherwise be lit by the parameters the light left in the context. With a shadow technique
// it then runs the light's shadow pass on the scene's shadow root (the first
// node of the path tagged "quvfx.shadow_root"), while shader composition is
// on. Culls of shadow passes only traverse. Main thread only.

#include <osg/NodeCallback>
#include <osg/StateAttribute>
#include <osg/ref_ptr>

namespace quvshadow {
class Technique;
} // namespace quvshadow

namespace quvfx {

class ApplyLightEffectCallback : public osg::NodeCallback
{
public:
    // Enabled, for the light number, without effect.
    explicit ApplyLightEffectCallback(int lightNumber);

    // The light's effect attribute (null: only the light is switched on).
    void setEffectAttribute(osg::StateAttribute* attribute) { _effectAttribute = attribute; }
    osg::StateAttribute* getEffectAttribute() const { return _effectAttribute.get(); }
    // The light's shadow technique (null: no shadow pass).
    void setTechnique(quvshadow::Technique* technique);
    quvshadow::Technique* getTechnique() const { return _technique.get(); }
    // A disabled callback only forces the light off and traverses.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool getEnabled() const { return _enabled; }
    int getLightNumber() const { return _lightNumber; }

    // In a cull traversal outside shadow passes, while enabled: light mode
    // and effect on the root state, traversal, then the shadow pass; while
    // disabled: the light mode forced off on the root state where it has none
    // yet, then traversal. Other traversals only traverse.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

protected:
    ~ApplyLightEffectCallback() override;

private:
    bool _enabled = true;
    int _lightNumber;
    osg::ref_ptr<osg::StateAttribute> _effectAttribute;
    osg::ref_ptr<quvshadow::Technique> _technique;
};

} // namespace quvfx
