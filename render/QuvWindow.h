#pragma once
// QuvWindow: one render window (object type 3), a rectangular viewport inside
// the viewer's single native window and graphics context. Each window culls
// and draws one camera through its own quvosg::SceneView (with display
// settings of its own, so stereo is per window), shows one view (QuvView) and
// a scene per eye, and builds its own graph: the scenes' roots, the view's
// head light, a pixel-space overlay drawn over the scene (-4), a world layer
// seen only in this window (-5) and a render-node scene (-6).
//
// Codes used throughout:
//   eyes    1 left, 2 right, 3 the main camera; setters treat 3 as the main
//           camera and both eyes, getters any other value as the main camera.
//   layers  -1 the scenes' world, -3 the scenes' screen layer, -4 the
//           overlay, -5 the world node group, -6 the render-node scene, any
//           other code the window itself.
//   masks   operation 0 replace, 1 set bits, 2 clear bits, 3 toggle bits,
//           other codes keep the old mask.
// Matrices at this interface are 16 floats in osg::Matrixf order; view
// offsets, view matrices and linkable matrices are in the engine's frame
// (MatrixUtils::flipHandedness), projections are not converted.
//
// Main thread only; drawing needs the viewer's context current.

#include "core/Object.h"
#include "core/Referenced.h"
#include "render/QuvPickSurface.h"
#include "render/QuvWindowStats.h"

#include <osg/Group>
#include <osg/Matrixd>
#include <osg/NodeVisitor>
#include <osg/ref_ptr>
#include <osgUtil/PolytopeIntersector>

#include <array>
#include <list>
#include <memory>
#include <vector>

class QuvNode;
class QuvScene;
class QuvView;
class QuvViewer;
struct QuvWindowPrivate;
namespace osgUtil {
class SceneView;
} // namespace osgUtil
namespace quv {
class Linkable;
} // namespace quv

class QuvWindow : public quv::Object
{
public:
    using Stats = QuvWindowStats;

    // Replaces the window's cull and draw; draw() calls DrawImplementation
    // itself when it wants the normal pass.
    class Callback : public virtual quv::Referenced
    {
    public:
        virtual void draw(QuvWindow* window) = 0;

    protected:
        ~Callback() override = default;
    };

    // A window for the view, drawing into the viewer's context; Reset's
    // defaults (a small window in the top-right corner).
    QuvWindow(QuvView* view, QuvViewer* viewer);

    // 3.
    int GetObjectType() const override { return 3; }
    // Stores the id while none is set; the first call also names the scene
    // view and its camera ("MainWindow" for 0, else "Window<id>") and marks
    // the window's graph with its QuvWindowData.
    void SetID(int id) override;
    // The defaults: visible, position (0.8, 1) and size (0.2, 0.2) as
    // fractions, field of view and clipping from "quv.fov" and "quv.clip"
    // (40 degrees automatic aspect, automatic clipping), clear colour
    // "quv.clearcolor" (black), clear mask "quv.clearMask" (16640), the
    // stereo values from their options, mono, identity view offsets.
    void Reset();

    // ---- Viewport ---------------------------------------------------------------

    // Top-left corner from the bottom-left of the native window: mode 1
    // pixels (rounded half away from zero), other modes fractions.
    void SetPosition(float x, float y, int mode);
    // Mode 1 pixels, other modes fractions.
    void GetPosition(float* out2, int mode) const;
    // Size: mode 1 pixels (rounded half away from zero), other modes fractions.
    void SetSize(float width, float height, int mode);
    // Mode 1 pixels, 3 one eye's viewport in pixels, other modes fractions.
    void GetSize(float* out2, int mode) const;
    // Recomputes pixels and fractions against the native window (its screen
    // while no window exists), the viewport, the eye viewports, the window
    // linkables, the overlay projections and the automatic aspect.
    void UpdateSize();
    // The same computation under its second name.
    void RotateOrtho();
    // Value 0 hides, -1 toggles, any other value shows the layer's flag.
    void SetVisible(int value, int layer);
    // The layer's flag.
    bool GetVisible(int layer) const;
    void SetClearColor(float r, float g, float b, float a);
    // Writes r, g, b, a.
    void GetClearColor(float* out4) const;
    // The camera's clear mask (GL buffer bits) combined by the mask operation.
    void SetClearMask(int mask, int op);
    int GetClearMask() const;
    // Eyes 3 the main mask and both eyes', bit 1 left, bit 2 right.
    void SetCullMask(unsigned mask, int eyes, int op);
    // 1 left, 2 right, 3 main; 0 for any other eye.
    unsigned GetCullMask(int eye) const;
    void SetComputeStats(bool on);
    bool GetComputeStats() const;
    // The node id of the window's default GUI canvas (not checked here); -1 none.
    void SetDefaultCanvas(int canvas);
    int GetDefaultCanvas() const;
    // The scene view that culls and draws the window (never null).
    osgUtil::SceneView* GetSceneView() const;

    // ---- Projection, clipping and camera matrices -------------------------------

    // Perspective from a vertical field of view in degrees; aspect < 0 follows
    // the viewport. Explicit eye projections are dropped.
    void SetFOV(double fov, double aspect);
    // Whether the aspect follows the viewport.
    bool GetAutoAspectRatio() const;
    // Fixed planes, or computed by the cull when either is negative.
    void SetClip(double nearClip, double farClip, int eyes);
    // Whether the cull computes near and far.
    bool GetAutoClip() const;
    // The ratio automatic clipping keeps between near and far.
    void SetNearFarRatio(float ratio);
    // Planes of the eye's projection; with automatic clipping those of the last cull.
    double GetNearClip(int eye) const;
    double GetFarClip(int eye) const;
    // In degrees; 0 for a projection that is not a frustum.
    double GetVerticalFOV(int eye) const;
    double GetHorizontalFOV(int eye) const;
    // Width over height; 1 when the height reads as 0.
    double GetAspectRatio(int eye) const;
    // Explicit projections; a negative far makes near/far automatic for the
    // whole window (far 100000), whatever the eye.
    void SetFrustum(float left, float right, float bottom, float top, float nearClip, float farClip, int eye);
    void SetOrtho(float left, float right, float bottom, float top, float nearClip, float farClip, int eye);
    void SetProjectionMatrix(const float* m16, int eye);
    // Eyes 1 and 2 from the uncropped projection, else the projection cropped
    // by the scene crop.
    void GetProjectionMatrix(float* out16, int eye) const;
    // Crops layer -1 (scene) or -4 (overlay) to fractions of the projection;
    // the whole (0, 0)-(1, 1) removes the crop. Other layers: nothing.
    void SetCropRect(float x0, float y0, float x1, float y1, int layer);
    // (xmin, ymin, xmax, ymax); (0, 0, 1, 1) without a crop or for other layers.
    void GetCropRect(float* out4, int layer) const;
    // Order != 0 applies the camera first, 0 the offset first.
    void SetViewOffset(const float* m16, int eyes, int order);
    void GetViewOffset(float* out16, int eye) const;
    int GetViewOffsetMultOrder(int eye) const;
    // A linkable whose position and orientation replace the view's as the
    // camera (reference frame `frame`); null clears.
    void SetViewLinkable(quv::Linkable* linkable, int frame, int eyes);
    // 1 left, 2 right, 3 main; null for other eyes.
    quv::Linkable* GetViewLinkable(int eye) const;
    // The eye camera's world matrix (main: with the view offset).
    void GetViewMatrix(float* out16, int eye) const;
    // In the scene graph's frame, as the window culls: the eye's view matrix
    // (eyes 1 and 2 through the stereo callback from the camera without its
    // offset, any other eye the camera with its offset) and projection (eyes
    // 1 and 2 through the stereo callback, any other eye cropped by the
    // scene crop).
    osg::Matrixd eyeViewMatrix(int eye) const;
    osg::Matrixd eyeProjectionMatrix(int eye) const;

    // ---- Stereo --------------------------------------------------------------------

    // Flags as the display settings' stereo mode; the first eye-layout flag
    // wins; 0x80000 head-mounted, 0x100000 aspect over the whole window.
    // Quad buffer (0x2000) on a visual without stereo is kept but drawn mono
    // (logged once in the process).
    void SetStereoMode(int flags);
    // The flag in force plus 0x80000 and 0x100000 as set; 0 for mono.
    int GetStereoMode() const;
    // -1 toggles, 0 off, other on.
    void SetStereoSwap(int value);
    int GetStereoSwap() const;
    void SetStereoIPD(float ipd);
    float GetStereoIPD() const;
    // Direction of the left eye's shift; null stops following it.
    void SetStereoIPDVector(const float* xyz, int order);
    // Writes the vector; whether it is followed.
    bool GetStereoIPDVector(float* out3) const;
    int GetStereoIPDVectorMultOrder() const;
    void SetScreenDistance(float distance);
    float GetScreenDistance() const;
    // Mode 0: the value; other modes: proportional to the screen distance.
    void SetFusionDistance(float value, int mode);
    float GetFusionDistance() const;
    // 0 value, 1 proportional.
    int GetFusionDistanceMode() const;
    // Clamped to [0, 1]; below 1 the eyes get frusta of the window's field of
    // view, aspect and planes, shifted sideways so that only that part of
    // each overlaps the other (explicit eye projections, offsets, linkables,
    // the eye-shift vector, the crop and the swap then leave the eye
    // matrices alone).
    void SetStereoOverlap(double overlap);
    // Horizontal pixel shift of the overlays in stereo.
    void SetStereoOffsetHUD(float pixels);
    float GetStereoOffsetHUD() const;

    // ---- Scene roots and overlay ------------------------------------------------

    // Bit 1 overrides the left scene, bit 2 the right; null returns to the
    // view's scene. Rebuilds the graph when something changed.
    void SetScene(QuvScene* scene, int eyes);
    // Eye 2 the right scene, any other the left: the override, else the
    // view's; null when neither exists.
    QuvScene* GetScene(int eye) const;
    // Shows another view (a counted reference is kept) and rebuilds.
    void SetView(QuvView* view);
    // A scene the window shows has a new world root: a window that shows the
    // scene for both eyes takes it as its world, which its render nodes render.
    void worldRootReplaced(osg::Group* former, osg::Group* world);
    // The view shown; null when none.
    QuvView* GetView() const;
    // Puts the node's transform under the overlay (-4, and its right-eye
    // copy), the world node group (-5) or the render-node scene (-6), each
    // made on first use, cycle-checked; screen-layout mode 0. Other codes: nothing.
    void AddNode(QuvNode* node, int parent);
    // Takes every link to the node's transform out of that layer; nothing for
    // another code or a layer not made yet.
    void RemoveNode(QuvNode* node, int parent);
    // The left overlay; null before the first overlay node.
    osg::Group* GetOverlayNode() const;
    // The layer group of the code (-4, -5, -6); null while not made or for another code.
    osg::Group* GetLayer(int parent) const;
    // Appends the ids of the engine nodes under the overlay (whole subgraph
    // when all); the middle argument is not read. Nothing without an overlay.
    void GetOverlayNodeList(std::list<int>& ids, int parent, bool all) const;
    // The root the scene view culls ("QuvWindow_Root").
    osg::Group* GetRoot() const;

    // ---- Update, draw and statistics -----------------------------------------------

    // The overlay, the world node group and the shown scenes get the update
    // traversal; nothing while hidden or inactive.
    void Update(osg::NodeVisitor& visitor);
    // Matrices, per-frame scene flags, render-node pass, then the draw
    // callback or DrawImplementation; nothing while hidden or inactive.
    void Draw();
    // Cull then draw of the scene view (with eye swapping in stereo).
    void DrawImplementation();
    // Replaces the draw (a reference is kept); null restores DrawImplementation.
    void setDrawCallback(Callback* callback);
    // The draw callback; null when none.
    Callback* getDrawCallback() const;
    // False with zeros while hidden or inactive; else the last drawn frame's
    // primitives, drawables and times.
    bool GetStats(Stats& out) const;
    // Reads the GPU time of the oldest finished frame (0 without a timer).
    void UpdateGPUStats();
    // Compiles and draws once everything below the camera, hidden nodes included.
    void PreloadObjects();
    // Frees released GL objects when the window's graphics state belongs to
    // the calling thread; nothing otherwise.
    void FlushDeletedObjects();

    // ---- Linkables ----------------------------------------------------------------

    // The window's linkable of the kind (9-17 viewport anchors in pixels, 18
    // size, 21 camera), made on first use and kept; null for other kinds.
    quv::Linkable* GetLinkable(int kind);
    // Appends every existing linkable in ascending kind order, each referenced.
    void GetLinkableList(std::vector<osg::ref_ptr<quv::Linkable>>& out) const;

    // ---- Coordinate conversions and culling test ------------------------------------
    //
    // Display coordinates count from the bottom-left of the native window,
    // window coordinates from the bottom-left of the viewport. pixels 0 means
    // fractions (of the native window or of the viewport), other values
    // pixels; some eye adjustments act only for exactly 1. Eyes 1 and 2 are
    // the stereo eyes, any other value the main camera. A fraction of a side 0
    // pixels long is 0. World points are in the engine's frame.

    // The display point in window coordinates, stretched to the eye's half in
    // split stereo; whether it lies inside the viewport.
    bool DisplayToWindow(float x, float y, float& ox, float& oy, int pixels, int eye) const;
    // The window point in display coordinates (no eye adjustment); whether it
    // lies inside the native window.
    bool WindowToDisplay(float x, float y, float& ox, float& oy, int pixels) const;
    // The world point's window position (fractions; pixels of the whole
    // window for pixels 1) and its depth in front of the eye's camera.
    void WorldToScreen(float x, float y, float z, float* out3, int eye, int pixels) const;
    // The world segment under a display point: from 0.0001 in front of the
    // eye's camera to its far plane (at least 1).
    void ScreenToWorld(float x, float y, float* out6, int eye, int pixels) const;
    // Window coordinates to the eye's own: side by side and top and bottom
    // stretch the eye's half over the whole range, the turned interlace turns
    // them; nothing for other eyes and modes.
    void AdjustEyeCoordsForWindow(float& x, float& y, int eye, int pixels) const;
    // Display coordinates inside one eye's half to display coordinates of the
    // whole window (the turned interlace turns them); nothing for other eyes
    // and modes.
    void AdjustEyeCoordsForDisplay(float& x, float& y, int eye, int pixels) const;
    // The eye whose part of the window holds the display point: 3 in mono, 2
    // for the right eye only, by half in the split modes, else 1.
    int EyeFromDisplayCoords(float x, float y, int pixels) const;
    // Whether the node's box (or its named sub-nodes') lies outside the sides
    // of the eye's frustum (no near or far plane); in stereo the main camera
    // asks both eyes and is culled only when neither holds the box.
    bool IsNodeCulled(QuvNode* node, const char* subnode, int eye) const;
    // The native window's size in pixels; zeros without one.
    void getNativeSize(int& width, int& height) const;

    // ---- Picking ----------------------------------------------------------------------
    //
    // Display positions are fractions of the native window, y up. Layers:
    // -3 the overlay, the scene's screen layer and every GUI canvas; -4 the
    // overlay alone; any other code the scene's world. Eye -1 (any negative)
    // takes the eye whose part of the window holds the position. The mask is
    // the traversal mask of the intersection. Hidden or inactive windows
    // pick nothing and leave the outputs untouched.

    // Appends the line hits under the position, each surface's hits nearest
    // first (world) or last drawn first (overlay and screen layers), with the
    // pick flags of QuvPickSurface; surfaces, when given, gets the surface of
    // each hit appended. Whether hits grew.
    bool Pick(float x, float y, int parent, unsigned mask, QuvPickHits& hits, int eye, unsigned flags,
              QuvPickSurfaceList* surfaces) const;
    // Appends the polytope hits inside the display rectangle (corners in any
    // order), one per drawable; for -3 and -4 the layers shown (false when
    // none is). Whether hits grew.
    bool PickRect(float x1, float y1, float x2, float y2, int parent, unsigned mask,
                  std::vector<osgUtil::PolytopeIntersector::Intersection>& hits, int eye) const;

protected:
    // Drops the linkables' back pointers, the stereo callback and the view's notifications.
    ~QuvWindow() override;

    // The resize computation.
    void UpdateSizeInternal();

private:
    friend struct QuvWindowPrivate;

    // Graph rebuild after a scene, view or layer change.
    void rebuild();
    // The left scene, and the right one when it differs (else null).
    std::array<QuvScene*, 2> shownScenes() const;
    // What every pick does first: false for a hidden or inactive window;
    // imposes the window's screen-layer switch on the shown scenes, decides a
    // negative eye from the display position and gives the eye's scene.
    bool preparePick(float x, float y, int& eye, QuvScene*& scene) const;
    // The window's camera world matrix C (view linkable or view).
    osg::Matrixd cameraMatrix() const;
    // C with the main view offset applied.
    osg::Matrixd cameraMatrixWithOffset() const;
    // The eye's projection derived from the given one (1/2 through the stereo
    // callback, else unchanged).
    osg::Matrixd eyeProjection(const osg::Matrixd& projection, int eye) const;
    // The projection the near/far getters read.
    osg::Matrixd clipProjection(int eye) const;
    // Writes the planes into the projection without a near/far ratio limit.
    void clampProjection(osg::Matrixd& projection, double nearClip, double farClip) const;
    // Aspect from the viewport, horizontal extent refitted.
    void refitAspect();
    // The main (eye 3, with its projection mode) or an eye's explicit projection.
    void setExplicitProjection(const osg::Matrixd& projection, int mode, int eye);
    // Near/far computation and far-plane culling on or off.
    void setAutomaticClipping(bool automatic);
    // The overlay projections and box.
    void updateOverlayProjection();
    // Makes the overlay pair, the world node group or the render-node scene.
    osg::Group* makeLayer(int parent);
    void makeOverlay();
    // The render-node scene pass of the draw.
    void pointRenderNodesAtWorld();

    std::unique_ptr<QuvWindowPrivate> _p;
};
