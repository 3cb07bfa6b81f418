#pragma once
// QuvLight: node kind 15, a light. Its model is an osg::LightSource carrying
// one osg::Light whose light number (0 to 7) the light handler chose within
// the light's group; a view's head light always has number 0 and group -1.
// Beside it lives the effect-side companion (quvfx::Light), told of every
// change of the light's kind, on/off state and shadow settings.
//
// A light shines only while its group is the active group (always for a head
// light), it is enabled and its node is active: then the osg::Light is
// attached to its source with the light's modes on, otherwise detached with
// them off.
//
// Vectors arrive in the facade's frame: the z of a position or direction is
// negated on the way into the osg::Light. The diffuse colour of the osg::Light
// is always the base diffuse colour times the intensity (alpha unchanged).
//
// A light wrapping a light source of a loaded model does not keep that source
// alive (it only observes it) until the handler hands it to a script; then it
// owns it like a plain light. Main thread, except the handler's own calls.

#include "scene/QuvNode.h"

#include <osg/Light>
#include <osg/LightSource>
#include <osg/Vec4>
#include <osg/observer_ptr>

class QuvScene;
class QuvView;
namespace quvfx {
class Light;
}

class QuvLight : public QuvNode
{
public:
    // Wraps the light source of a loaded model, in the group; its own
    // osg::Light is taken (its number replaced). Keeps no reference to the source.
    QuvLight(int group, osg::LightSource* lightSource);
    // A plain light in the group over a new light source; the scene is not used.
    QuvLight(int group, QuvScene* scene);
    // The head light of a view: group -1, number 0, always group-active; the
    // view is not used.
    explicit QuvLight(QuvView* view);

    // --- Light operations ---

    // Position (x, y, -z, w); the effect light rechecks the light's kind.
    void SetLightPosition(float x, float y, float z, float w);
    // Spot direction (x, y, -z).
    void SetDirection(float x, float y, float z);
    void SetSpotExponent(float exponent);
    // 180 is kept (no cone); other values are clamped to 0..90.
    void SetSpotCutoff(float cutoff);
    void SetConstantAttenuation(float value);
    void SetLinearAttenuation(float value);
    void SetQuadraticAttenuation(float value);
    // Diffuse := base diffuse colour times the intensity (alpha unchanged).
    void SetIntensity(float intensity);
    // The script's switch; the light shines only when its group is active too.
    void SetEnabled(bool enabled);
    // The switch, not whether the light shines.
    bool GetEnabled() const { return _enabled; }
    // The light number of the osg::Light.
    int GetNumber() const;
    // 0 none, 1 depth map; other values are refused by the effect light (0).
    void SetShadowMode(int mode);
    // The effect light's shadow mode.
    int GetShadowMode() const;
    // Stores whether the light's group is the active one and re-attaches.
    void setGroupActive(bool active);

    // --- Node overrides ---

    // Takes the light source out of its parents, switches shadow and light
    // off, then leaves like any node.
    void Remove() override;
    // Stores the flag and re-attaches the light.
    void SetObjectActive(bool active) override;
    // 15.
    int GetType() const override;
    // The name "quvfx.light" makes the texture (null: none) the light's
    // projected texture; other names go to the node.
    void SetTexture(QuvTexture* texture, const char* name, int unit, int sourceUnit, const char* uniformName,
                    int flags) override;
    // which 0 base diffuse, 1 specular, 2 ambient, each with the light's
    // alpha; other values change nothing. Name and flags are not used.
    void SetColor(float r, float g, float b, const char* name, int which, int flags) override;
    // which 0 the diffuse colour in force (times the intensity), 1 specular,
    // 2 ambient; (0, 0, 0) for other values.
    void GetColor(float* out, const char* name, int which, int flags) override;
    // The alpha of all three colours.
    void SetAlpha(float alpha, const char* name, int flags) override;
    // The stored alpha.
    float GetAlpha(const char* name, int flags) override;
    // "shadow_texture_size" (truncated, below 2 gives 1) and "baked_light"
    // (-1 toggles, else value != 0); nothing for a count below 1 or another name.
    void SetProperty(const char* property, float* values, int count) override;
    // "shadow_texture_size" and "baked_light" write one value and give 1;
    // anything else gives 0.
    int GetProperty(const char* property, float* values, int count) override;

    // --- For the light handler ---

    // The light group; -1 for a head light.
    int getGroup() const { return _group; }
    // Whether this is a view's head light.
    bool isHeadLight() const { return _headLight; }
    // The light source while it exists, else null (not counted).
    osg::LightSource* getLightSource() const;
    // The scene-graph light.
    osg::Light* getLight() const { return _light.get(); }
    // The effect-side companion.
    quvfx::Light* getEffectLight() const { return _effectLight.get(); }
    // From now on the light owns its light source: model and hold are set to it.
    void adoptLightSource();
    // The light source is being deleted: the light stops looking at it (the
    // source's observers are locked while they hear of the deletion).
    void forgetLightSource();

protected:
    // Switches off, leaves its group and releases its parts.
    ~QuvLight() override;

private:
    void init(int group);
    void updateLightSource();

    bool _headLight = false;
    bool _enabled = true;
    bool _groupActive = false;
    int _group = 0;
    float _alpha = 1.0f;
    float _intensity = 1.0f;
    osg::Vec4 _baseDiffuse;
    osg::ref_ptr<osg::Light> _light;
    osg::observer_ptr<osg::LightSource> _lightSource;
    osg::ref_ptr<osg::LightSource> _lightSourceHold;
    osg::ref_ptr<quvfx::Light> _effectLight;
};
