#pragma once
// QuvGUICanvas: node kind 19, a flat plane measured in pixels on which
// widgets and other nodes are laid out, shown in one of four render modes:
// 0 an overlay a fixed distance in front of the viewpoint, 1 a panel in the
// world sized in metres, 2 orthographic and 3 perspective over a window. The
// canvas has a cursor of its own (a textured quad) that can follow the system
// mouse, move by relative motion, be placed by script or be driven by a 3D line.
//
// Its content group is the canvas root (quv::GUICanvasTransform); the root's
// user data (QuvGUICanvasData) leads back to the canvas. Mouse style bits: 1
// taken by click picking, 2 cursor follows relative motion, 4 cursor follows
// the system pointer, 8 cursor visible.
//
// Process-wide registries of all canvases and of cursor observers (the GUI
// input handler), plain pointers left in destructors. Main thread only, but
// for the cull traversal of the overlay camera.

#include "render/QuvPickSurface.h"
#include "scene/QuvNode.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/MatrixTransform>

#include <memory>
#include <set>

class MouseMoveEvent;
class QuvCanvasPickSurface;
class QuvWindowPickSurface;
namespace quv {
class GUICanvasTransform;
} // namespace quv

class QuvGUICanvas : public QuvNode
{
public:
    enum RenderMode
    {
        WORLD_OVERLAY = 0,
        WORLD = 1,
        SCREEN_ORTHO = 2,
        SCREEN_PERSPECTIVE = 3
    };
    // Mouse style bits.
    static constexpr int STYLE_PICK = 1;
    static constexpr int STYLE_RELATIVE = 2;
    static constexpr int STYLE_FOLLOW_POINTER = 4;
    static constexpr int STYLE_CURSOR_VISIBLE = 8;

    // Told when a canvas cursor moves other than by following the system mouse.
    class Observer
    {
    public:
        virtual void cursorMoved(QuvGUICanvas* canvas) = 0;

    protected:
        ~Observer() = default;
    };

    // A 1280 x 720 world overlay 3 m ahead with a 50 degree view, cursor at
    // the centre, mouse style 5; enters the set of canvases.
    QuvGUICanvas();

    // 19.
    int GetType() const override;
    // Puts the canvas record on the root as its user data.
    void SetID(int id) override;
    // Clears the root's user data, then as for any node.
    void Remove() override;
    // Cursor (64 pixels, 65 fractions) with observer notice; other modes as any node.
    void SetPosition(float x, float y, float z, int mode) override;
    void GetPosition(float* out, int mode) override;
    // 64/65 cursor speed, 66 canvas size, 67 cursor size in pixels.
    void SetScale(float x, float y, float z, int mode) override;
    void GetScale(float* out, int mode) override;
    // "canvas_cursor" switches mouse style bit 8.
    void SetVisible(int value, const char* name, int flags) override;
    bool GetVisible(const char* name, int flags) override;
    // No name: the canvas origin's alignment; "canvas_cursor": the cursor's.
    void SetAlignment(int alignment, const char* name) override;
    int GetAlignment(const char* name) override;
    // No name: the cameras' order too.
    void SetDrawOrder(int binNumber, const char* name, int binKind, int flags) override;
    // The resolution of the root's layout box.
    void SetResolution(float resolution) override;
    float GetResolution() override;
    // Under the root without a cycle / every occurrence from the root.
    void AddChildNode(osg::Node* child, const char* name) override;
    void RemoveChildNode(osg::Node* child) override;

    // --- Render modes (sizes below 1 become 1) ---

    void setRenderWorldOverlay(int width, int height, double fov, double distance);
    void setRenderWorld(int width, int height, double worldWidth, double worldHeight);
    void setRenderScreen(int mode, double fov);
    int getRenderMode() const { return _renderMode; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // Mouse style by a bit operation (0 replace, 1 set, 2 clear, 3 toggle).
    void setMouseStyle(int bits, int operation);
    int getMouseStyle() const { return _mouseStyle; }
    // Lays the canvas out again (after any change of mode, size, alignment,
    // fov or distance).
    void updateLayout();

    // --- Cursor ---

    // Moves the cursor (pixels, or fractions of the canvas rectangle), clamped
    // into the rectangle; observers are told when notify is set and the
    // cursor does not follow the system pointer.
    void setCursorPosition(float x, float y, bool fractions, bool notify);
    // The cursor point, in pixels or fractions.
    osg::Vec2f getCursorPosition(bool fractions) const;
    // When the cursor follows the system pointer, moves it there (no notice).
    void followPointer();
    // With style bit 2, moves the cursor by the motion times the cursor speed.
    void moveCursorBy(float dx, float dy);
    // Where the line (facade frame) crosses the canvas, in pixels; false when
    // it does not cross in a single point (parallel, or a flat root matrix).
    bool lineToCanvas(const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec2f& pixels) const;

    // --- Pick support ---

    quv::GUICanvasTransform* getRoot() const;
    // The canvas rectangle (left, bottom, right, top) in pixels.
    osg::Vec4f getRect() const;
    // The plane point in the root's parent frame (the canvas node's frame)
    // under the segment; false without a single hit point.
    bool intersectRootPlane(const osg::Vec3d& start, const osg::Vec3d& end, osg::Vec3d& hit) const;
    // Live canvas pick surfaces (they add and remove themselves).
    void addSurface(QuvCanvasPickSurface* surface) { _surfaces.insert(surface); }
    void removeSurface(QuvCanvasPickSurface* surface) { _surfaces.erase(surface); }
    const std::set<QuvCanvasPickSurface*>& getSurfaces() const { return _surfaces; }
    osg::Geode* getCursorGeode() const { return _cursorGeode.get(); }
    osg::MatrixTransform* getCursor() const { return _cursor.get(); }

    // --- Registries and entry points ---

    // The canvas whose root the node is; null for any other node.
    static QuvGUICanvas* canvasFromNode(const osg::Node* node);
    // Whether at least one canvas exists.
    static bool hasCanvases();
    // Every canvas now.
    static const std::set<QuvGUICanvas*>& canvases();
    static void addObserver(Observer* observer);
    static void removeObserver(Observer* observer);
    // Moves the cursor of every canvas with style bit 2 by the event's
    // accelerated motion.
    static void updateCursors(const MouseMoveEvent& move);
    // Lays out again every canvas in a screen mode (after a window resize).
    static void updateScreenCanvases();
    // Appends a canvas pick surface (parent surface given) for every canvas
    // whose mouse style shares a bit with styleMask among the root's active
    // children that the mask reaches; canvases inside canvases are not
    // collected, nor canvases without content.
    static void collectPickSurfaces(osg::Group* root, unsigned traversalMask, int styleMask,
                                    QuvWindowPickSurface* parent, QuvPickSurfaceList& out);

protected:
    ~QuvGUICanvas() override;

private:
    // A world mode with the size (below 1 becomes 1), laid out, in its reference frame.
    void setWorldMode(int mode, int width, int height);
    // Rebuilds the cursor quad for the cursor alignment.
    void buildCursorGeometry();
    // The cursor geode's eye bits follow style bit 8.
    void applyCursorVisibility();
    // Tells the observers that the cursor moved.
    void notifyCursorMoved();

    int _width = 1280;
    int _height = 720;
    int _alignment = 2;
    int _renderMode = WORLD_OVERLAY;
    int _cursorAlignment = 0;
    int _mouseStyle = 5;
    double _worldWidth = 1.0;
    double _worldHeight = 1.0;
    double _distance = 3.0;
    double _fov = 50.0;
    double _cursorSpeed = 1.0;
    osg::ref_ptr<quv::GUICanvasTransform> _root;
    osg::ref_ptr<osg::MatrixTransform> _cursor;
    osg::ref_ptr<osg::Geode> _cursorGeode;
    osg::ref_ptr<osg::Geometry> _cursorGeometry;
    std::set<QuvCanvasPickSurface*> _surfaces;
};

// Whether the group exists and has children that take part in event traversal.
inline bool hasEventChildren(const osg::Group* group)
{
    return group && group->getNumChildrenRequiringEventTraversal() != 0;
}
