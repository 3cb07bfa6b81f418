#pragma once
// QuvWindow: a render window, one viewport of the graphics context (object type 3).
// Stand-in: the window's viewport, projection and drawing are not built yet;
// it keeps its view, clear settings and scenes, and draws nothing.

#include "core/Object.h"
#include "render/QuvWindowStats.h"

#include <osg/Group>
#include <osg/NodeVisitor>
#include <osg/Vec4>
#include <osg/ref_ptr>

class QuvNode;
class QuvScene;
namespace quv {
class Linkable;
} // namespace quv

class QuvWindow : public quv::Object
{
public:
    using Stats = QuvWindowStats;

    explicit QuvWindow(int view);
    ~QuvWindow() override;
    int GetObjectType() const override { return 3; }

    // The id of the view the window shows.
    int GetView() const { return _view; }

    // Re-reads the window size (projection and screen layers follow).
    void UpdateSize() {}
    // The per-frame update traversal of the window's scene graph.
    void Update(osg::NodeVisitor&) {}
    // Culls and draws the window.
    void Draw() {}
    // Compiles the window's GL objects ahead of the first frame.
    void PreloadObjects() {}
    // Switches the per-window statistics.
    void SetComputeStats(bool on) { _computeStats = on; }
    bool GetComputeStats() const { return _computeStats; }
    // Reads the GPU timer queries.
    void UpdateGPUStats() {}
    // The last frame's statistics; false (all zero) while the window does not draw.
    bool GetStats(Stats& out) const
    {
        out = Stats();
        return false;
    }
    // Keeps the stereo bits (0x7a04f) of an init mode word.
    // Stand-in: the stereo modes themselves are not built yet; only the bits are kept.
    void SetStereoMode(unsigned mode) { _stereoMode = mode & 0x7a04fu; }
    // The stereo bits last set; 0 for mono.
    unsigned GetStereoMode() const { return _stereoMode; }
    // The node id of the window's default GUI canvas; -1 for none.
    int GetDefaultCanvas() const { return _defaultCanvas; }
    // Names the node of the window's default GUI canvas; -1 for none.
    void SetDefaultCanvas(int nodeId) { _defaultCanvas = nodeId; }

    // Puts the node's transform under the window's overlay (-4), world layer
    // (-5) or render-node scene (-6), each made on first use, and sets the
    // node's ortho mode 0; other codes do nothing.
    // (Stand-in: the layers are plain groups that nothing draws yet.)
    void AddNode(QuvNode* node, int parent);
    // Takes every link to the node's transform out of the layer of the code;
    // nothing for another code or a layer not made yet.
    void RemoveNode(QuvNode* node, int parent);
    // The layer of the code (-4, -5, -6), or null while it was not made.
    osg::Group* GetLayer(int parent) const;
    // Frees on the graphics context the scene-graph objects released since
    // the last flush. (Stand-in: the window has no graphics context yet.)
    void FlushDeletedObjects() {}

    // Clear colour (RGBA) and clear mask.
    osg::Vec4 GetClearColor() const { return _clearColor; }
    void SetClearColor(const osg::Vec4& color) { _clearColor = color; }
    unsigned GetClearMask() const { return _clearMask; }
    void SetClearMask(unsigned mask) { _clearMask = mask; }
    // The scene for the left (1) or right (2) eye; null when none is set.
    QuvScene* GetScene(int eye) const;
    // Sets the scene for mode 1 left, 2 right, 3 both.
    void SetScene(QuvScene* scene, int mode);
    // The window's linkable of the kind (9-17 viewport anchors, 18 size,
    // 21 camera), made on first use; null for another kind.
    // Stand-in: window linkables are not built yet, so every kind answers null.
    quv::Linkable* GetLinkable(int /*kind*/) { return nullptr; }

private:
    int _view;
    unsigned _stereoMode = 0;
    bool _computeStats = false;
    osg::Vec4 _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned _clearMask = 0x4100; // colour and depth
    osg::ref_ptr<QuvScene> _left;
    osg::ref_ptr<QuvScene> _right;
    int _defaultCanvas = -1;
    osg::ref_ptr<osg::Group> _overlay;
    osg::ref_ptr<osg::Group> _worldNode;
    osg::ref_ptr<osg::Group> _renderNodeScene;

    // The member holding the layer of the code, or null for another code.
    osg::ref_ptr<osg::Group>* layerSlot(int parent);
};

