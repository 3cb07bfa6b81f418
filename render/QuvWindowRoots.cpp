// The graph a window hands to its scene view: the shown scenes' roots, the
// view's head light, the overlay pair, the window's world node group, its
// render-node scene and the engine-wide overlay group.

#include "render/QuvWindow.h"

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "render/QuvRenderNode.h"
#include "render/QuvRenderNodeData.h"
#include "render/QuvScene.h"
#include "render/QuvWindowPrivate.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "scene/BaseVisitor.h"
#include "scene/GetQuvaneNodeListVisitor.h"
#include "scene/NodeQueries.h"
#include "scene/QuvLight.h"
#include "scene/QuvNode.h"
#include "scene/QuvTransform.h"

#include <osg/Notify>

namespace {

// The view's head-light node while it is alive; null otherwise.
osg::Node* headLightNode(QuvView* view)
{
    QuvLight* light = view ? view->GetHeadLight() : nullptr;
    return light ? light->getLightSource() : nullptr;
}

osg::Group* maskedGroup(const char* name, unsigned mask, osg::Node* child)
{
    osg::Group* group = new osg::Group;
    if (name)
        group->setName(name);
    group->setNodeMask(mask);
    group->setCullingActive(false);
    if (child)
        group->addChild(child);
    return group;
}

// Points the cameras of render nodes in a window's render-node scene at the
// window's world; it does not descend below a camera.
class SetRenderNodeSceneVisitor : public quvosg::BaseVisitor
{
public:
    explicit SetRenderNodeSceneVisitor(osg::Node* world)
        : quvosg::BaseVisitor(TRAVERSE_ALL_CHILDREN), _world(world)
    {
    }

    using quvosg::BaseVisitor::apply;
    void apply(osg::Camera& camera) override
    {
        if (!dynamic_cast<QuvRenderNodeData*>(camera.getUserData()))
            return;
        if (camera.getNumChildren() == 1 && camera.getChild(0) == _world.get())
            return;
        camera.removeChildren(0, camera.getNumChildren());
        if (_world.valid())
            camera.addChild(_world.get());
    }

private:
    osg::ref_ptr<osg::Node> _world;
};

} // namespace

void QuvWindowPrivate::sceneChanged(QuvView* changed)
{
    if (changed == view.get())
        window->rebuild();
}

// ---- Scenes and view -------------------------------------------------------------------

void QuvWindow::SetScene(QuvScene* scene, int eyes)
{
    QuvWindowPrivate& p = *_p;
    bool changed = false;
    if ((eyes & 1) && p.leftScene.get() != scene)
    {
        p.leftScene = scene;
        changed = true;
    }
    if ((eyes & 2) && p.rightScene.get() != scene)
    {
        p.rightScene = scene;
        changed = true;
    }
    if (changed)
        rebuild();
}

std::array<QuvScene*, 2> QuvWindow::shownScenes() const
{
    QuvScene* left = GetScene(1);
    QuvScene* right = GetScene(2);
    return {left, right != left ? right : nullptr};
}

QuvScene* QuvWindow::GetScene(int eye) const
{
    const QuvWindowPrivate& p = *_p;
    if (eye == 2)
        return p.rightScene.valid() ? p.rightScene.get() : p.view.valid() ? p.view->getRightScene() : nullptr;
    return p.leftScene.valid() ? p.leftScene.get() : p.view.valid() ? p.view->getLeftScene() : nullptr;
}

void QuvWindow::SetView(QuvView* view)
{
    QuvWindowPrivate& p = *_p;
    if (p.view.valid())
    {
        p.view->removeNotifyHandler(&p);
        if (osg::Node* light = headLightNode(p.view.get()))
            p.sceneGroup->removeChild(light);
    }
    p.view = view;
    rebuild();
    if (p.view.valid())
    {
        p.view->addNotifyHandler(&p);
        osg::Node* light = headLightNode(p.view.get());
        if (light && !p.sceneGroup->containsNode(light))
            p.sceneGroup->addChild(light);
    }
}

QuvView* QuvWindow::GetView() const { return _p->view.get(); }

void QuvWindow::worldRootReplaced(osg::Group* former, osg::Group* world)
{
    // With a scene per eye the world group is the window's own, and a splice
    // of the former root reaches its children.
    QuvWindowPrivate& p = *_p;
    if (p.worldGroup.get() != former)
        return;
    p.worldGroup = world;
    pointRenderNodesAtWorld();
}

void QuvWindow::rebuild()
{
    QuvWindowPrivate& p = *_p;
    p.root->removeChildren(0, p.root->getNumChildren());
    if (p.renderNodeScene.valid())
        p.root->addChild(p.renderNodeScene.get());
    p.sceneGroup->removeChildren(0, p.sceneGroup->getNumChildren());
    QuvScene* left = GetScene(1);
    QuvScene* right = GetScene(2);
    if (left == right)
    {
        if (left)
            p.sceneGroup->addChild(left->GetSceneRoot());
        p.worldGroup = left ? left->GetWorldRoot() : nullptr;
    }
    else
    {
        p.sceneGroup->addChild(maskedGroup("QuvWindow_SceneLeft", 8, left ? left->GetSceneRoot() : nullptr));
        p.sceneGroup->addChild(maskedGroup("QuvWindow_SceneRight", 16, right ? right->GetSceneRoot() : nullptr));
        p.worldGroup = new osg::Group;
        p.worldGroup->addChild(maskedGroup(nullptr, 8, left ? left->GetWorldRoot() : nullptr));
        p.worldGroup->addChild(maskedGroup(nullptr, 16, right ? right->GetWorldRoot() : nullptr));
    }
    if (osg::Node* light = headLightNode(p.view.get()))
        p.sceneGroup->addChild(light);
    p.root->addChild(p.sceneGroup.get());
    if (p.overlay.valid())
    {
        p.root->addChild(p.overlay.get());
        if (p.stereoHUD)
            p.root->addChild(p.overlayRight.get());
    }
    if (p.worldNode.valid())
        p.root->addChild(p.worldNode.get());
    if (osg::Group* engineOverlay = QuvGlobalState::get().overlayGroup.get())
        p.root->addChild(engineOverlay);
}

// ---- The window's own layers -------------------------------------------------------------

void QuvWindow::makeOverlay()
{
    QuvWindowPrivate& p = *_p;
    p.overlay = new quv::HudBoxTransform;
    if (p.windowData.valid())
        p.overlay->setUserData(p.windowData.get());
    p.overlay->setNodeMask(p.overlayVisible ? 0xFFFFFFCDu : 0u);
    p.overlayRight = static_cast<quv::HudBoxTransform*>(p.overlay->clone(osg::CopyOp(0x7FFFFFFF)));
    p.overlayRight->setStateSet(p.overlay->getStateSet());
    p.overlayRight->setNodeMask(p.overlayVisible ? 16u : 0u);
    p.stereoHUD = QuvGlobalState::get().options->getInt("quv.stereoHUD", 1) != 0;
    p.overlay->setName("QuvWindow_Overlay");
    p.overlayRight->setName("QuvWindow_OverlayRight");
    const std::string profilerName = p.sceneView->getName() + ".Ortho";
    for (quv::HudBoxTransform* overlay : {p.overlay.get(), p.overlayRight.get()})
    {
        overlay->setCullCallback(new quvosg::GlobalAttributesCullCallback(2));
        overlay->setUserValue("quv.profiler.name", profilerName);
    }
    p.overlay->setBoxTransform(QuvBoxTransform::ENABLED | QuvBoxTransform::ROOT_BOX | QuvBoxTransform::PIXEL_SNAP);
    UpdateSizeInternal();
    SetView(p.view.get());
    osg::notify(osg::INFO) << "** INFO: Created overlay node for window" << std::endl;
}

osg::Group* QuvWindow::makeLayer(int parent)
{
    QuvWindowPrivate& p = *_p;
    if (parent == -4)
    {
        if (!p.overlay.valid())
            makeOverlay();
        return p.overlay.get();
    }
    osg::ref_ptr<osg::Group>& slot = parent == -5 ? p.worldNode : p.renderNodeScene;
    if (slot.valid())
        return slot.get();
    slot = new osg::Group;
    slot->setName(parent == -5 ? "QuvWindow_World" : "QuvWindow_RenderNodeScene");
    slot->setCullingActive(false);
    if (p.windowData.valid())
        slot->setUserData(p.windowData.get());
    if (parent == -5)
        slot->setNodeMask(p.worldNodeVisible ? 0xFFFFFFFFu : 0u);
    SetView(p.view.get());
    osg::notify(osg::INFO) << "** INFO: Created " << (parent == -5 ? "world node" : "render node scene node")
                           << " for window" << std::endl;
    return slot.get();
}

void QuvWindow::AddNode(QuvNode* node, int parent)
{
    if (parent != -4 && parent != -5 && parent != -6)
        return;
    osg::Group* layer = makeLayer(parent);
    if (!node)
        return;
    if (parent == -6)
        if (auto* renderNode = dynamic_cast<QuvRenderNode*>(node))
            renderNode->SetScene(nullptr, true);
    addChildWithoutCycle(node->getTransform(), layer);
    if (parent == -4)
        addChildWithoutCycle(node->getTransform(), _p->overlayRight.get());
    node->SetOrtho(0);
}

void QuvWindow::RemoveNode(QuvNode* node, int parent)
{
    osg::Group* layer = GetLayer(parent);
    if (!layer || !node)
        return;
    osg::Node* transform = node->getTransform();
    while (layer->removeChild(transform))
    {
    }
    if (parent == -4)
        while (_p->overlayRight->removeChild(transform))
        {
        }
}

osg::Group* QuvWindow::GetOverlayNode() const { return _p->overlay.get(); }

osg::Group* QuvWindow::GetLayer(int parent) const
{
    switch (parent)
    {
    case -4: return _p->overlay.get();
    case -5: return _p->worldNode.get();
    case -6: return _p->renderNodeScene.get();
    default: return nullptr;
    }
}

void QuvWindow::GetOverlayNodeList(std::list<int>& ids, int, bool all) const
{
    if (_p->overlay.valid())
        getNodeIdList(_p->overlay.get(), all, ids);
}

osg::Group* QuvWindow::GetRoot() const { return _p->root.get(); }

void QuvWindow::pointRenderNodesAtWorld()
{
    QuvWindowPrivate& p = *_p;
    if (!p.renderNodeScene.valid() || p.renderNodeScene->getNumChildren() == 0)
        return;
    SetRenderNodeSceneVisitor visitor(p.worldGroup.get());
    p.renderNodeScene->accept(visitor);
}
