#pragma once
// quvfx::Light: the effect-side companion of one scene light. It builds the
// light's effect from the template file "fx/lighting.quvfx" by the light's
// kind (templates "DirectionalLight", "SpotLight", "PointLight"), its
// projected texture (data sets "SpotLightTexture", "PointLightTexture") and
// whether it is baked, and hands it to the cull callback on the light's
// source (ApplyLightEffectCallback.h), which makes the light shine on the
// whole cull pass. Lights of one number, kind and settings share one effect.
// With shadow mode 1 it owns a depth-map shadow technique
// (DepthMapTechnique.h, named "Light<number>.ShadowMap") and adds the data
// set "DepthShadow2D", or "DepthShadowCube" for a point light.
//
// It keeps the light's switches (enabled, baked, shadow mode and shadow map
// size) and mirrors each in the osg::Light's user values, so that a light
// saved and read back, or copied, gets them again: "quvfx.light.baked" (bool,
// only while baked), "quvfx.light.shadow_mode" (int, only while not 0),
// "quvfx.light.shadow_size" (int, removed when set to 2048) and
// "quvfx.light.texture" (named user data holding the texture).
// Main thread only.

#include <osg/Referenced>
#include <osg/Node>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

namespace osg {
class Light;
class Texture;
} // namespace osg

namespace quvosg {
class MatrixUniformUpdateCallback;
} // namespace quvosg

namespace quvshadow {
class Technique;
} // namespace quvshadow

namespace quvfx {

class ApplyLightEffectCallback;
class EffectAttribute;

class Light : public osg::Referenced
{
public:
    // The companion of the light (not counted) and its source node (observed);
    // puts its cull callback on the source; restores baked flag, shadow mode,
    // shadow size and texture from the light's user values, then builds the
    // effect once. Starts disabled.
    Light(osg::Light* light, osg::Node* lightSource);

    // Whether the light shines; passed on to the cull callback and the shadow
    // technique. Unchanged values are ignored.
    void setEnabled(bool enabled);
    bool getEnabled() const { return _enabled; }
    // Marks the light baked (mirrored while true) and rebuilds the effect.
    void setBaked(bool baked);
    bool getBaked() const { return _baked; }
    // 0 none, 1 depth map (a new technique casting from node-mask bit 0x20,
    // then a rebuilt effect); any other value logs "** ERROR: Invalid shadow
    // mode (<mode>)" and becomes 0.
    void setShadowMode(int mode);
    int getShadowMode() const { return _shadowMode; }
    // Sizes below 2 become 1; 2048 by default. Once graphics have started, a
    // size above the driver's limit for the light's kind ("gl.max_texture_size",
    // for point lights "gl.max_cube_map_texture_size") becomes that limit, with
    // a warning. The technique rebuilds with it.
    void setShadowSize(int size);
    int getShadowSize() const { return _shadowSize; }
    // The projected texture (null removes it); rebuilds the effect. A texture
    // of the wrong target for the kind (not 2D for a spot, not a cube map for
    // a point light) is kept but not projected.
    void setTexture(osg::Texture* texture);
    osg::Texture* getTexture() const { return _texture.get(); }
    // Rebuilds the effect when the light's kind changed (after a position or cutoff change).
    void checkLightType();
    // Recomputes the projection of the projected texture after a cutoff change.
    void updateTextureMatrix();
    // Builds the effect of the current kind and settings; on any failure the
    // previous effect stays.
    void updateEffect();
    // The light source is being deleted: its callbacks go with it, and the
    // companion stops looking at it (the source's observers are locked while
    // they hear of the deletion).
    void forgetLightSource() { _lightSource = nullptr; }

    // The kind the effect was built for: 0 directional, 1 spot, 2 point.
    int getLightKind() const { return _lightKind; }
    // The shadow technique; null unless the shadow mode is 1.
    quvshadow::Technique* getShadowTechnique() const { return _shadowTechnique.get(); }
    // The current effect's attribute; null before one was built.
    EffectAttribute* getEffectAttribute() const { return _effectAttribute.get(); }
    // The cull callback on the light's source.
    ApplyLightEffectCallback* getEffectCallback() const { return _effectCallback.get(); }
    // The callback feeding the projected texture's matrix; null while no texture is projected.
    quvosg::MatrixUniformUpdateCallback* getTextureMatrixCallback() const { return _textureMatrixCallback.get(); }

protected:
    ~Light() override;

private:
    bool _enabled = false;
    bool _baked = false;
    int _updateSuspended = 0;
    int _shadowMode = 0;
    int _shadowSize = 2048;
    int _lightKind = 0;
    osg::Light* _light;
    osg::observer_ptr<osg::Node> _lightSource;
    osg::ref_ptr<ApplyLightEffectCallback> _effectCallback;
    osg::ref_ptr<osg::Texture> _texture;
    osg::ref_ptr<quvosg::MatrixUniformUpdateCallback> _textureMatrixCallback;
    osg::ref_ptr<EffectAttribute> _effectAttribute;
    osg::ref_ptr<quvshadow::Technique> _shadowTechnique;
};

} // namespace quvfx
