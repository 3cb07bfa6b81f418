#pragma once
// quvfx::Light: the effect-side companion of one scene light. It keeps the
// light's switches (enabled, baked, shadow mode and shadow map size) and its
// projected texture, and mirrors each setting in the osg::Light's user values
// so that a light saved and read back, or copied, gets them again:
// "quvfx.light.baked" (bool, only while baked), "quvfx.light.shadow_mode"
// (int, only while not 0), "quvfx.light.shadow_size" (int, removed when set to
// 2048) and "quvfx.light.texture" (named user data holding the texture).
// Main thread only.
// Stand-in: the light effect, its cull callback and the shadow technique are not built yet.

#include <osg/Referenced>
#include <osg/ref_ptr>

namespace osg {
class Light;
class LightSource;
class Texture;
} // namespace osg

namespace quvfx {

class Light : public osg::Referenced
{
public:
    // The companion of the light and its source (neither counted); restores
    // baked flag, shadow mode, shadow size and texture from the light's user
    // values. Starts disabled.
    Light(osg::Light* light, osg::LightSource* lightSource);

    // Whether the light is on; unchanged values are ignored.
    void setEnabled(bool enabled);
    bool getEnabled() const { return _enabled; }
    // Marks the light baked (mirrored while true).
    void setBaked(bool baked);
    bool getBaked() const { return _baked; }
    // 0 none, 1 depth map; any other value logs "** ERROR: Invalid shadow
    // mode (<mode>)" and becomes 0.
    void setShadowMode(int mode);
    int getShadowMode() const { return _shadowMode; }
    // Sizes below 2 become 1; 2048 by default.
    void setShadowSize(int size);
    int getShadowSize() const { return _shadowSize; }
    // The projected texture (null removes it).
    void setTexture(osg::Texture* texture);
    osg::Texture* getTexture() const { return _texture.get(); }
    // Recomputes the light's kind after a position or cutoff change.
    void checkLightType();
    // Recomputes the projection of the projected texture after a cutoff change.
    void updateTextureMatrix();

protected:
    ~Light() override;

private:
    bool _enabled = false;
    bool _baked = false;
    int _shadowMode = 0;
    int _shadowSize = 2048;
    osg::Light* _light;
    osg::LightSource* _lightSource;
    osg::ref_ptr<osg::Texture> _texture;
};

} // namespace quvfx
