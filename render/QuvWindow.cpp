#include "render/QuvWindow.h"

#include "render/QuvScene.h"
#include "scene/NodeQueries.h"
#include "scene/QuvNode.h"

#include <osg/Notify>

QuvWindow::QuvWindow(int view) : _view(view) {}

QuvWindow::~QuvWindow() = default;

QuvScene* QuvWindow::GetScene(int eye) const { return eye == 2 ? _right.get() : _left.get(); }

void QuvWindow::SetScene(QuvScene* scene, int mode)
{
    if (mode & 1)
        _left = scene;
    if (mode & 2)
        _right = scene;
}

osg::ref_ptr<osg::Group>* QuvWindow::layerSlot(int parent)
{
    switch (parent)
    {
    case -4: return &_overlay;
    case -5: return &_worldNode;
    case -6: return &_renderNodeScene;
    default: return nullptr;
    }
}

osg::Group* QuvWindow::GetLayer(int parent) const
{
    switch (parent)
    {
    case -4: return _overlay.get();
    case -5: return _worldNode.get();
    case -6: return _renderNodeScene.get();
    default: return nullptr;
    }
}

void QuvWindow::AddNode(QuvNode* node, int parent)
{
    osg::ref_ptr<osg::Group>* slot = layerSlot(parent);
    if (!slot || !node)
        return;
    if (!slot->valid())
    {
        static const char* const names[] = {"QuvWindow_RenderNodeScene", "QuvWindow_World", "QuvWindow_Overlay"};
        static const char* const lines[] = {"render node scene node", "world node", "overlay node"};
        *slot = new osg::Group;
        (*slot)->setName(names[parent + 6]);
        (*slot)->setCullingActive(false);
        osg::notify(osg::INFO) << "** INFO: Created " << lines[parent + 6] << " for window" << std::endl;
    }
    addChildWithoutCycle(node->getTransform(), slot->get());
    node->SetOrtho(0);
}

void QuvWindow::RemoveNode(QuvNode* node, int parent)
{
    osg::Group* layer = GetLayer(parent);
    if (!layer || !node)
        return;
    while (layer->removeChild(node->getTransform()))
    {
    }
}
