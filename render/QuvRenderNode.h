#pragma once
// QuvRenderNode: a node that renders a scene into textures (node kind 16).
// Stand-in: render-to-texture is not built yet; a render node only keeps the group it renders and its auto-cull flag.

#include "scene/QuvNode.h"

#include <osg/Group>
#include <osg/ref_ptr>

class QuvRenderNode : public QuvNode
{
public:
    QuvRenderNode() = default;

    // 16.
    int GetType() const override { return 16; }

    // Render nodes whose attachments follow the window size refresh them.
    static void updateAll() {}
    // Render nodes with default multisampling rebuild their attachments.
    static void initAll() {}
    // Every render node lays itself out again against its parent box.
    static void updateBoxParents() {}

    // Renders the group (null: nothing); removeAll is not used yet.
    void SetScene(osg::Group* group, bool /*removeAll*/) { _scene = group; }
    // The group rendered; null when none.
    osg::Group* GetScene() const { return _scene.get(); }
    // Whether the render node culls automatically (it is then ordered after
    // the render nodes that do not).
    bool GetAutoCull() const { return _autoCull; }
    void SetAutoCull(bool on) { _autoCull = on; }

protected:
    ~QuvRenderNode() override = default;

private:
    osg::ref_ptr<osg::Group> _scene;
    bool _autoCull = false;
};
