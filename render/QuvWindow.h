#pragma once
// QuvWindow: a render window, one viewport of the graphics context (object type 3).
// Stand-in: the window's viewport, projection and drawing are not built yet;
// it keeps its view, clear settings and scenes, and draws nothing.

#include "core/Object.h"
#include "render/QuvWindowStats.h"

#include <osg/NodeVisitor>
#include <osg/Vec4>
#include <osg/ref_ptr>

class QuvScene;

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
    // The node id of the window's default GUI canvas; -1 for none.
    int GetDefaultCanvas() const { return -1; }

    // Clear colour (RGBA) and clear mask.
    osg::Vec4 GetClearColor() const { return _clearColor; }
    void SetClearColor(const osg::Vec4& color) { _clearColor = color; }
    unsigned GetClearMask() const { return _clearMask; }
    void SetClearMask(unsigned mask) { _clearMask = mask; }
    // The scene for the left (1) or right (2) eye; null when none is set.
    QuvScene* GetScene(int eye) const;
    // Sets the scene for mode 1 left, 2 right, 3 both.
    void SetScene(QuvScene* scene, int mode);

private:
    int _view;
    bool _computeStats = false;
    osg::Vec4 _clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned _clearMask = 0x4100; // colour and depth
    osg::ref_ptr<QuvScene> _left;
    osg::ref_ptr<QuvScene> _right;
};
