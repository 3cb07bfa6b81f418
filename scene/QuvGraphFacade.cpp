// The facade members that create scenes and nodes, place nodes under their
// parents, list and test parents and children, splice groups, copy and
// remove.

#include "core/Quv.h"

#include "anim/QuvAvatar.h"
#include "core/QuvFamilyRemove.h"
#include "events/QuvEventManager.h"
#include "effects/textures/QuvTextureQuad.h"
#include "core/EventIds.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvGUINode.h"
#include "media/QuvSound3DManager.h"
#include "render/QuvUser.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvWindow.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/FindQuvaneNodeVisitor.h"
#include "scene/GetQuvaneNodeListVisitor.h"
#include "scene/NodeQueries.h"
#include "scene/QuvAsyncLoadManager.h"
#include "scene/QuvFacadeLookup.h"
#include "scene/QuvFindAllChildren.h"
#include "scene/QuvGroup.h"
#include "scene/QuvLight.h"
#include "scene/QuvPrimitive.h"
#include "scene/QuvText.h"

#include <osg/Notify>
#include <osgDB/Registry>
#include <osgDB/SharedStateManager>

#include <vector>

namespace {

bool isWindowCode(int parent) { return parent >= -6 && parent <= -4; }

// Puts the node at a window layer or in a scene; the index was checked.
void placeInWindowOrScene(QuvNode& node, int index, int parent)
{
    if (isWindowCode(parent))
    {
        if (QuvWindow* window = engineContext().windows.get(index))
            window->AddNode(&node, parent);
    }
    else if (QuvScene* scene = engineContext().scenes.get(index))
        scene->AddNode(&node, parent);
}

// The owner's ortho mode, file name, resource context, id and cluster notice
// for a group spliced into the owner's model.
int registerSplicedGroup(Quv& engine, QuvNode& owner, QuvGroup& group)
{
    if (owner.GetOrthoMode() != 0)
        group.SetOrtho(2);
    group.SetFilename(owner.GetFilename());
    engine.ResourceContext_AddResource(&group);
    return engineContext().nodes.addObject(&group);
}

osg::ref_ptr<QuvGroup> newGroupWithModel()
{
    osg::ref_ptr<QuvGroup> group = new QuvGroup;
    addChildWithoutCycle(group->getModel(), group->getTransform());
    return group;
}

void logMissingChild(const char* name)
{
    osg::notify(osg::FATAL) << "** ERROR: Could not find child with name '" << name << "'" << std::endl;
}

// The process's GUI input handler, made for the first GUI node: kept in its
// slot, asked by the view manager for the keyboard focus, and fed the key and
// pointer events before the navigators.
void makeGUIHandler()
{
    osg::ref_ptr<QuvGUIHandler> handler = new QuvGUIHandler;
    QuvGUIHandler::setInstance(handler.get());
    if (QuvViewManager* manager = engineContext().viewManager.get())
        manager->setGUIHandler(handler.get());
    for (int event : {MOUSEDOWN_EVENT, MOUSEUP_EVENT, MOUSE_MOVE_EVENT, KEYDOWN_EVENT, KEYUP_EVENT, KEY_CHAR_EVENT})
        QuvEventManager::get().addHandler(event, handler.get(), -20);
}

} // namespace

int Quv::AddScene()
{
    osg::ref_ptr<QuvScene> scene = new QuvScene;
    ResourceContext_AddResource(scene.get());
    return engineContext().scenes.addObject(scene.get());
}

int Quv::AddNode(QuvNode* node, int index, int parent)
{
    if (!node)
        return -1;
    osg::ref_ptr<QuvNode> held = node;
    if (osg::Node* model = node->getModel())
        addChildWithoutCycle(model, node->getTransform());
    // Looked up before the node takes its id: a free parent id handed to the
    // node itself still places it in the scene.
    osg::ref_ptr<QuvNode> parentNode = quvFindNode(parent);
    const int id = engineContext().nodes.addObject(node);
    if (parentNode)
    {
        parentNode->AddChildNode(node->getTransform(), nullptr);
        if (parentNode->GetOrthoMode() != 0)
            node->SetOrtho(2);
    }
    else
        placeInWindowOrScene(*node, index, parent);
    node->UpdateBoxParent();
    if (parent == -2)
        node->SetReferenceFrame(2);
    if (dynamic_cast<QuvGUINode*>(node) && !QuvGUIHandler::find())
        makeGUIHandler();
    ResourceContext_AddResource(node);
    return id;
}

int Quv::AddGroup(int index, int parent)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvGroup> group = new QuvGroup;
    return AddNode(group.get(), index, parent);
}

int Quv::AddText(int index, int parent, const char* text, int flags)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvText> node = new QuvText;
    node->initText(text, flags);
    const int id = AddNode(node.get(), index, parent);
    if (id >= 0 && node->GetOrthoMode() != 0)
        node->setScreenText();
    return id;
}

int Quv::AddTextureQuad(int index, int parent, float width, float height)
{
    if (!resolveNodeTarget(index, parent))
        return -1;
    osg::ref_ptr<QuvTextureQuad> node = new QuvTextureQuad;
    node->createQuad(width, height);
    node->SetColor(1.0f, 1.0f, 1.0f, nullptr, 0, 4);
    node->SetAppearance(128, nullptr, 0, 4);
    return AddNode(node.get(), index, parent);
}

void Quv::Node_SetParent(int id, int parent, int index, const char* name)
{
    if (!resolveNodeTarget(index, parent))
        return;
    osg::ref_ptr<QuvNode> node = quvFindNode(id);
    if (!node)
        return;
    QuvTransform* transform = node->getTransform();
    if (QuvNode* parentNode = quvFindNode(parent))
    {
        // A refused add (a cycle, a missing group) must not leave the node
        // detached from where it was.
        const osg::Node::ParentList previous = transform->getParents();
        osg::ref_ptr<QuvTransform> held = transform;
        quvosg::removeFromParents(transform);
        parentNode->AddChildNode(transform, name);
        if (transform->getNumParents() == 0)
        {
            for (osg::Group* group : previous)
                group->addChild(transform);
            return;
        }
        node->SetOrtho(parentNode->GetOrthoMode() != 0 ? 2 : 0);
    }
    else
    {
        quvosg::removeFromParents(transform);
        placeInWindowOrScene(*node, index, parent);
    }
    node->UpdateBoxParent();
    node->UpdatePhysicsHierarchy();
}

void Quv::Node_AddParent(int id, int parent, int index, const char* name)
{
    if (!resolveNodeTarget(index, parent))
        return;
    QuvNode* node = quvFindNode(id);
    if (!node)
        return;
    if (QuvNode* parentNode = quvFindNode(parent))
        parentNode->AddChildNode(node->getTransform(), name);
    else if (isWindowCode(parent))
        placeInWindowOrScene(*node, index, parent);
    else if (QuvScene* scene = engineContext().scenes.get(index))
        scene->DuplicateNode(node);
    node->UpdateBoxParent();
}

void Quv::Node_RemoveParent(int id, int parent, int index)
{
    if (!resolveNodeTarget(index, parent))
        return;
    QuvNode* node = quvFindNode(id);
    if (!node)
        return;
    if (QuvNode* parentNode = quvFindNode(parent))
        parentNode->RemoveChildNode(node->getTransform());
    else if (isWindowCode(parent))
    {
        if (QuvWindow* window = engineContext().windows.get(index))
            window->RemoveNode(node, parent);
    }
    else if (QuvScene* scene = engineContext().scenes.get(index))
        scene->RemoveNode(node, parent);
    node->UpdateBoxParent();
}

void Quv::Node_ClearParents(int id)
{
    quvWithNode(id, [](QuvNode& node) { quvosg::removeFromParents(node.getTransform()); });
}

void Quv::Node_GetChildList(int id, std::list<int>& ids)
{
    quvWithNode(id, [&](QuvNode& node) { getNodeIdList(node.getTransform(), false, ids); });
}

void Quv::Node_GetParentList(int id, std::list<int>& ids)
{
    quvWithNode(id, [&](QuvNode& node) { getParentNodeIdList(node.getTransform(), false, ids); });
}

bool Quv::Node_IsChild(int a, int b)
{
    QuvNode* node = quvFindNode(a);
    if (!node || !quvFindNode(b))
        return false;
    return a == b || isNodeChild(node->getTransform(), b);
}

bool Quv::Node_IsParent(int a, int b)
{
    QuvNode* node = quvFindNode(a);
    if (!node || !quvFindNode(b))
        return false;
    return a == b || isNodeParent(node->getTransform(), b);
}

int Quv::Node_InsertGroupAbove(int id, const char* name)
{
    osg::ref_ptr<QuvNode> owner = quvFindNode(id);
    if (!owner || !name || !*name)
        return -1;
    osg::ref_ptr<osg::Node> found = findNamedNode(owner->getModel(), name);
    if (!found)
    {
        logMissingChild(name);
        return -1;
    }
    osg::ref_ptr<QuvGroup> group = newGroupWithModel();
    const osg::Node::ParentList parents = found->getParents();
    for (osg::Group* parent : parents)
        parent->replaceChild(found.get(), group->getTransform());
    group->AddChildNode(found.get(), nullptr);
    return registerSplicedGroup(*this, *owner, *group);
}

int Quv::Node_InsertGroupBelow(int id, const char* name)
{
    osg::ref_ptr<QuvNode> owner = quvFindNode(id);
    if (!owner || !name || !*name)
        return -1;
    osg::Node* found = findNamedNode(owner->getModel(), name);
    // A geode is a group of drawables in OpenSceneGraph 3.6, not a place for nodes.
    osg::ref_ptr<osg::Group> target = found && !found->asGeode() ? found->asGroup() : nullptr;
    if (!target)
    {
        logMissingChild(name);
        return -1;
    }
    osg::ref_ptr<QuvGroup> group = newGroupWithModel();
    for (unsigned i = 0; i < target->getNumChildren(); ++i)
        group->AddChildNode(target->getChild(i), nullptr);
    target->removeChildren(0, target->getNumChildren());
    addChildWithoutCycle(group->getTransform(), target.get());
    return registerSplicedGroup(*this, *owner, *group);
}

namespace {

// Places a duplicate of node id (made by duplicate) under index and parent,
// keeping its file name; -1 when the target, the node or the duplicate is missing.
template <typename Duplicate>
int addDuplicate(Quv& quv, int index, int parent, int id, Duplicate duplicate, const char* failure)
{
    if (!quv.resolveNodeTarget(index, parent))
        return -1;
    QuvNode* node = quvFindNode(id);
    if (!node)
        return -1;
    osg::ref_ptr<QuvNode> copy = duplicate(*node);
    if (!copy)
    {
        osg::notify(osg::FATAL) << failure << std::endl;
        return -1;
    }
    copy->SetFilename(node->GetFilename());
    return quv.AddNode(copy.get(), index, parent);
}

} // namespace

int Quv::Node_Copy(int index, int parent, int id)
{
    return addDuplicate(*this, index, parent, id, [](QuvNode& node) { return node.Copy(); },
                        "** ERROR: Failed to copy node");
}

int Quv::Node_Clone(int index, int parent, int id)
{
    return addDuplicate(*this, index, parent, id, [](QuvNode& node) { return node.Clone(); },
                        "** ERROR: Failed to clone node");
}

namespace {

// Everything that refers to the node elsewhere lets go of it.
void detachNode(Quv& engine, QuvNode& node, int id)
{
    QuvContext& c = engineContext();
    engine.Face_Unlink(id);
    engine.Linkable_Unlink(&node);
    if (QuvSound3DManager* sounds = QuvSound3DManager::find())
        sounds->removeNode(id);
    engine.Physics_RemoveNode(id);
    if (c.mainUser == id)
        c.mainUser = -1;
    if (auto* primitive = dynamic_cast<QuvPrimitive*>(&node))
    {
        std::list<int> handles;
        primitive->collectVertexHandleIds(handles);
        for (int handle : handles)
            engine.Linkable_Remove(handle);
    }
    if (auto* avatar = dynamic_cast<QuvAvatar*>(&node))
    {
        std::vector<osg::ref_ptr<QuvBone>> bones;
        avatar->getBoneHandles(bones);
        for (const auto& bone : bones)
            engine.Linkable_Unlink(bone.get());
    }
    if (QuvGUIHandler* gui = QuvGUIHandler::find())
    {
        gui->setModal(&node, false);
        if (gui->getFocusedNodeId() == id)
            gui->setFocus(nullptr, nullptr);
        if (gui->getFocusOwner() == &node)
            gui->setFocus(nullptr, nullptr);
        // Hover sets hold plain pointers: the node must leave them before it can go.
        gui->forgetHoverObject(&node);
    }
    if (node.GetType() == 19)
        c.windows.forEach([id](int, QuvWindow* window) {
            if (window->GetDefaultCanvas() == id)
                window->SetDefaultCanvas(-1);
        });
    if (node.GetType() == 15)
        c.views.forEach([&node](int, QuvView* view) {
            if (view->GetHeadLight() && static_cast<QuvNode*>(view->GetHeadLight()) == &node)
                view->SetHeadLight(nullptr, -1);
        });
    if (auto* user = dynamic_cast<QuvUser*>(&node))
    {
        std::vector<osg::ref_ptr<quv::Linkable>> trackers;
        user->getTrackers(trackers);
        for (const auto& tracker : trackers)
            engine.Linkable_Remove(tracker->GetID());
    }
    if (node.GetType() == 16)
        QuvNode::notifyRenderNodeRemove(id);
    for (auto entry = c.modelCache.begin(); entry != c.modelCache.end();)
        entry = entry->second == &node ? c.modelCache.erase(entry) : std::next(entry);
    if (QuvAsyncLoadManager* loads = QuvAsyncLoadManager::find())
        loads->cancelLoad(&node);
}

} // namespace

bool Quv::Node_Remove(int id, bool children)
{
    QuvContext& c = engineContext();
    QuvNode* node = c.nodes.get(id);
    if (!node)
        return false;
    std::list<int> ids;
    if (children)
    {
        QuvFindAllChildren collect(ids);
        node->getTransform()->accept(collect);
    }
    else
        ids.push_back(id);

    for (int each : ids)
        if (osg::ref_ptr<QuvNode> member = c.nodes.get(each))
            detachNode(*this, *member, each);
    for (int each : ids)
        if (QuvNode* member = c.nodes.get(each))
        {
            quvosg::removeFromParents(member->getTransform());
            quvRemoveFromTable(*this, c.nodes, each);
        }

    QuvEngineState::get().contexts.forEach([](int, QuvContext* each) {
        each->windows.forEach([](int, QuvWindow* window) { window->FlushDeletedObjects(); });
    });
    if (osgDB::SharedStateManager* shared = osgDB::Registry::instance()->getSharedStateManager())
        shared->prune();
    return true;
}

bool Quv::Scene_Remove(int id)
{
    QuvContext& c = engineContext();
    QuvScene* scene = c.scenes.get(id);
    if (!scene)
        return false;
    if (id == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot delete main scene" << std::endl;
        return false;
    }
    QuvScene* mainScene = c.scenes.get(0);
    c.views.forEach([scene, mainScene](int, QuvView* view) {
        if (view->getLeftScene() == scene)
            view->SetScene(mainScene, 1);
        if (view->getRightScene() == scene)
            view->SetScene(mainScene, 2);
    });
    return quvRemoveFromTable(*this, c.scenes, id);
}
