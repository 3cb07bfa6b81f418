#pragma once
// QuvRenderNode: a node (kind 16, object type 16) whose content is a camera
// that renders a chosen subgraph into attached textures, or, in HUD mode, a
// screen-space pass drawing a full-viewport quad. A scene's render-node group
// holds it and makes it render that scene's world.
//
// The camera's view matrix follows the node's transform (inverted). Settings
// that affect the frame-buffer set-up drop the camera's rendering cache, and
// the caches of the render nodes that share a texture with it, so the next
// cull rebuilds the frame-buffer object; no other render node is touched.
//
// Auto-cull (SetAutoCullMode, AddAutoCullNode): while on, the node renders in
// a window's cull only when one of its watched nodes was culled by that same
// traversal in this frame (render/RenderNodeAutoCull.h).
//
// Main thread only, including the process-wide registries.

#include "scene/QuvNode.h"

#include <osg/Matrixd>
#include <osg/ref_ptr>

#include <memory>

namespace osg {
class Group;
} // namespace osg
namespace quvosg {
class Camera;
} // namespace quvosg

class QuvTexture;
struct QuvRenderNodePrivate;

class QuvRenderNode : public QuvNode
{
public:
    // A camera named "RenderNode" rendering pre-render into a frame-buffer
    // object at 512 x 512, view inherited, clear 0x4100; enters the registry.
    QuvRenderNode();

    // 16.
    int GetType() const override { return 16; }
    // The node's id, and a new QuvRenderNodeData (not main camera, the id) on the camera.
    void SetID(int id) override;
    // The camera loses its user data, then the node leaves as every node does.
    void Remove() override;
    // Adds the child under the camera (cycle-checked); the name is not used.
    void AddChildNode(osg::Node* child, const char* name) override;
    // Removes every link from the camera to the child.
    void RemoveChildNode(osg::Node* child) override;
    // Mode 64: the viewport becomes (0, 0, x, y) and automatic. Others: the node's scale.
    void SetScale(float x, float y, float z, int mode) override;
    // Mode 64: (width, height, 1) of the viewport; out untouched without one.
    void GetScale(float* out, int mode) override;
    // Mode -25: the camera is (or stops being) a main camera; nothing without
    // the camera's user data. Other modes as every node.
    void SetMode(const char* name, int mode, bool value, int flags, int unit) override;
    // A laid-out box gives the viewport, relative to the enclosing box's origin.
    void boxRectChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // Renders the node (null: nothing); the old one leaves the camera,
    // removeAll empties the camera first.
    void SetScene(osg::Node* scene, bool removeAll);
    // The node rendered; null when none.
    osg::Node* GetScene() const;
    // Render order 0 pre, 2 nested, any other post; and its number.
    void SetOrder(int mode, int number);
    // 0 pre, 1 post, 2 nested.
    int GetOrderMode() const;
    int GetOrderNum() const;
    // 1 frame-buffer object, 2 frame buffer; other values log and change nothing.
    void SetBuffer(int buffer);
    // 1 for a frame-buffer object, else 2.
    int GetBuffer() const;
    // Negative: inherited; otherwise the mask combined by the operation.
    void SetClearMask(int mask, int operation);
    // -1 while inherited.
    int GetClearMask() const;
    // r, g or b negative: inherited (alpha is not tested).
    void SetClearColor(float r, float g, float b, float a);
    // (-1, -1, -1, -1) while inherited.
    void GetClearColor(float out[4]) const;
    // Flags 0x100 depth, 0x400 stencil, 0x4000 colour combined into the
    // effective implicit attachment mask.
    void SetImplicitBufferMask(int flags, int operation);
    // The effective implicit attachment mask as those flags.
    int GetImplicitBufferMask() const;
    // Inherit the window's view (order != 0 pre-multiplies) with an identity
    // projection, or render absolute with the stored projection.
    void SetInheritView(bool inherit, int order);
    bool GetInheritView() const;
    // 1 unless the view is post-multiplied (0).
    int GetInheritViewMultOrder() const;
    // Stores the 16 floats; applied only while the view is not inherited.
    void SetProjectionMatrix(const float m[16]);
    // The stored projection (a 40 degree perspective at first).
    void GetProjectionMatrix(float out[16]) const;
    // Negative: near/far and culling modes inherited; non-zero computes
    // near/far without far-plane culling; 0 fixed near/far with it.
    void SetAutoClip(int mode);
    // -1 inherited, 1 computed, 0 not.
    int GetAutoClip() const;
    // -1 toggles; other values set the flag to value != 0.
    void SetAutoAspectRatio(int value);
    int GetAutoAspectRatio() const;
    // A negative width or height: no viewport (sized by the attachments).
    void SetViewport(int x, int y, int width, int height);
    // (-1, -1, -1, -1) without a viewport.
    void GetViewport(int out[4]) const;
    // Main, left and right cull masks combined by the operation; no longer inherited.
    void SetCullMask(unsigned mask, int operation);
    // The main cull mask.
    unsigned GetCullMask() const;
    void SetGenerateMipMaps(bool on);
    bool GetGenerateMipMaps() const;
    // Negative: the options decide.
    void SetMultiSamples(int samples);
    int GetMultiSamples() const;
    // Attaches the texture to the component (negative: chosen by the
    // texture's format), replacing what it held; null only detaches.
    void SetRenderTexture(QuvTexture* texture, int component, int face);
    // The texture of the component, or null.
    QuvTexture* GetRenderTexture(int component) const;
    // An absolute orthographic pass without depth, optionally with a
    // full-viewport textured quad ("render_quad" in the geode "quad").
    void SetHUD(float left, float right, float bottom, float top, bool quad);
    // Turns auto-cull on (a new, empty watch list) or off, and moves the node
    // to the end (on) or front (off) of its scene's render-node group.
    void SetAutoCullMode(bool on);
    // Whether auto-cull is on.
    bool GetAutoCull() const;
    // Watches the node; nothing while auto-cull is off.
    void AddAutoCullNode(QuvNode* node);

    // The camera (never null).
    quvosg::Camera* getCamera() const;

    // After a window resize: automatic viewports over size-inheriting textures refresh.
    static void updateAll();
    // At start-up: nodes whose samples come from the options apply them.
    static void initAll();
    // Every render node lays its box out again against its parent box.
    static void updateBoxParents();
    // The texture's format changed: every node drawing into it drops its cache.
    static void textureChanged(QuvTexture* texture);
    // A scene's world root was replaced: every node rendering the former root
    // renders the new one in its place.
    static void worldRootReplaced(osg::Node* former, osg::Node* world);

protected:
    ~QuvRenderNode() override;

private:
    // Re-sizes size-inheriting textures and drops the caches of the nodes sharing them.
    void refresh();
    // Brings existing attachments in line with the mipmap or sample settings.
    void applyMipMaps();
    void applySamples();

    std::unique_ptr<QuvRenderNodePrivate> _rn;
};
