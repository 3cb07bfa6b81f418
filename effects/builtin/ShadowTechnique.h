#pragma once
// quvshadow::Technique: the shadow technique a light owns while it casts
// shadows. The light's effect callback (ApplyLightEffectCallback.h) hands it
// the scene's shadow root (the node tagged "quvfx.shadow_root") during the
// main cull; the technique then renders the casters below that root into its
// shadow map through shadow cameras, once per frame, and keeps the light
// effect's shadow properties pointing at the result. Casters are the nodes
// whose node mask has a bit of the cast mask. Everything runs in the cull
// traversal, on the main thread.
//
// The base class only keeps the settings and decides when to rebuild: at
// construction, after dirty(), and when the light's kind changes between
// passes. DepthMapTechnique.h draws the depth maps.

#include "effects/core/Effect.h"

#include <osg/Camera>
#include <osg/Light>
#include <osg/NodeCallback>
#include <osg/Vec3d>
#include <osg/Vec4d>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

namespace osgUtil {
class CullVisitor;
} // namespace osgUtil

namespace quvshadow {

// A camera of a shadow pass: its type marks the cull passes that belong to shadows.
class ShadowCamera : public osg::Camera
{
public:
    ShadowCamera() = default;
    ShadowCamera(const ShadowCamera& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::Camera(other, copyop)
    {
    }
    META_Node(quvshadow, ShadowCamera)

protected:
    ~ShadowCamera() override = default;
};

// True when a ShadowCamera is on the visitor's node path (false for null).
bool isInShadowPass(const osgUtil::CullVisitor* cullVisitor);

// The unit "up" of a shadow camera looking along v: normalize(v x (0, 1, 0)),
// or normalize(v x (0, 0, 1)) when the first cross product is shorter than half of v.
osg::Vec3d perpendicular(const osg::Vec3d& v);

// The vertical field of view, in degrees, of the projection along a spot
// light's cone: twice the cut-off, at most 170 so that a cut-off of 90 (a
// half space) still gives a finite projection.
double spotFieldOfView(double cutoff);

// The light of one pass in world coordinates.
struct LightInfo
{
    // 0 directional, 1 spot, 2 point.
    int kind = 0;
    // The light position, w as given.
    osg::Vec4d position;
    // The spot direction, normalised.
    osg::Vec3d direction;
    // position.xyz / w for spot and point lights; zero for directional ones.
    osg::Vec3d worldPosition;
};

class Technique : public osg::NodeCallback
{
public:
    // While culling the shadow cameras: traverses the shadow root's children
    // (the root itself is not visited again); nothing between passes.
    class CameraCullCallback : public osg::NodeCallback
    {
    public:
        void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;
        // Not counted; null between passes.
        osg::Node* shadowRoot = nullptr;

    protected:
        ~CameraCullCallback() override = default;
    };

    // Enabled, size 2048, every node casts, to be built.
    Technique() = default;
    // Copies enabled, size and cast mask; the copy is to be built and has no light or effect.
    Technique(const Technique& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
    META_Object(quvshadow, Technique)

    // As a callback on a shadow root: traverses the node, then runs the pass on it.
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override;

    // Runs the shadow pass below the shadow root when enabled and the visitor
    // is a cull visitor: rebuilds first when needed (a kind change counts).
    void cullShadowRoot(osg::Node* shadowRoot, osg::NodeVisitor* visitor);
    // Replaces the light's effect (null allowed) and binds the shadow properties to it.
    void setEffect(quvfx::Effect* effect);
    quvfx::Effect* getEffect() const { return _effect.get(); }

    // 0 while the light is gone or its position's w is 0; 2 for a cutoff of
    // 180 or more; else 1.
    int getLightKind() const;
    // The light as positioned in the cull visitor's current render stage,
    // taken to world coordinates; false (info untouched) when the light is
    // gone or not positioned there.
    bool getLightInWorld(LightInfo& info, osgUtil::CullVisitor* cullVisitor) const;
    // Culls the camera with the cast mask as traversal mask, drawing the
    // shadow root's children into it with the camera's built-in uniforms.
    void cullCamera(osg::Camera* camera, osg::Node* shadowRoot, osgUtil::CullVisitor* cullVisitor);

    // Rebuilds the technique's GL state; the base only clears the rebuild flag.
    virtual void init();
    // Hands the technique's result to the effect; nothing in the base.
    virtual void bindEffect() {}
    // One shadow pass below the shadow root; nothing in the base.
    virtual void cull(osg::Node* shadowRoot, osgUtil::CullVisitor* cullVisitor);
    // Marks the technique to be rebuilt before the next pass.
    virtual void dirty() { _rebuildNeeded = true; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool getEnabled() const { return _enabled; }
    // Side of the shadow map in texels; takes effect at the next rebuild.
    void setShadowSize(int size) { _shadowSize = size; }
    int getShadowSize() const { return _shadowSize; }
    // Traversal mask of the shadow passes.
    void setCastMask(unsigned mask) { _castMask = mask; }
    unsigned getCastMask() const { return _castMask; }
    // The light (observed: null once it is deleted).
    void setLight(osg::Light* light) { _light = light; }
    const osg::Light* getLight() const { return _light.get(); }
    bool getRebuildNeeded() const { return _rebuildNeeded; }

protected:
    ~Technique() override = default;

    // The light's number; -1 when it is gone.
    int lightNumber() const;

    bool _rebuildNeeded = true;
    bool _enabled = true;
    int _shadowSize = 2048;
    unsigned _castMask = 0xFFFFFFFFu;
    int _lightKind = 0;
    osg::observer_ptr<osg::Light> _light;
    osg::ref_ptr<quvfx::Effect> _effect;
    osg::ref_ptr<CameraCullCallback> _cameraCullCallback;
};

} // namespace quvshadow
