#include "render/QuvScene.h"

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "effects/builtin/FogAttribute.h"
#include "render/QuvRenderNode.h"
#include "render/QuvSceneData.h"
#include "render/QuvWindow.h"
#include "render/WindowRoot.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/HUDNode.h"
#include "render/quvosg/NamedUserData.h"
#include "scene/GetQuvaneNodeListVisitor.h"
#include "scene/Hints.h"
#include "scene/NodeQueries.h"
#include "scene/PseudoModes.h"
#include "scene/QuvNode.h"
#include "scene/RenderStateOperations.h"

#include <osg/Notify>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr unsigned kWorldMask = 0xFFFFFFFBu;  // every bit but the GUI pick bit
constexpr unsigned kScreenMask = 0xFFFFFFCDu; // not intersected, not the right eye
constexpr unsigned kRightEyeMask = 0x10u;

void removeAll(osg::Group* group, osg::Node* child)
{
    if (!group)
        return;
    while (group->removeChild(child))
    {
    }
}

// The windows whose roots hold the scene root, each once.
std::vector<QuvWindow*> windowsShowing(osg::Node& sceneRoot)
{
    std::vector<QuvWindow*> windows;
    for (const osg::NodePath& path : sceneRoot.getParentalNodePaths())
        for (osg::Node* node : path)
        {
            auto* root = dynamic_cast<WindowRoot*>(node);
            QuvWindow* window = root ? root->getWindow() : nullptr;
            if (window && std::find(windows.begin(), windows.end(), window) == windows.end())
                windows.push_back(window);
        }
    return windows;
}

// value -1 toggles the flag, any other value sets it to value != 0.
void setOrToggle(bool& flag, int value) { flag = value == -1 ? !flag : value != 0; }

int stereoHUD()
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt("quv.stereoHUD", 1) : 1;
}

} // namespace

struct QuvScenePrivate
{
    bool rootVisible = true;
    bool screenVisible = true;
    bool worldVisible = true;
    osg::ref_ptr<quvosg::HUDNode> screenCamera;
    osg::ref_ptr<osg::Camera> screenCameraRight;
    osg::ref_ptr<UpdateOnceGroup> sceneRoot;
    osg::ref_ptr<osg::Group> renderNodeGroup;
    osg::ref_ptr<QuvSceneData> sceneData;
};

void UpdateOnceGroup::traverse(osg::NodeVisitor& nv)
{
    if (nv.getVisitorType() == osg::NodeVisitor::UPDATE_VISITOR && nv.getFrameStamp())
    {
        const int frame = static_cast<int>(nv.getFrameStamp()->getFrameNumber());
        if (frame == _lastFrameNumber)
            return;
        _lastFrameNumber = frame;
    }
    osg::Group::traverse(nv);
}

QuvScene::QuvScene() : _world(new UpdateOnceGroup), _private(new QuvScenePrivate)
{
    osg::Group* root = _private->sceneRoot = new UpdateOnceGroup;
    root->setName("QuvScene_Root");
    root->setNodeMask(0xFFFFFFFFu);
    root->setCullingActive(false);
    root->addChild(_world.get());
    _world->setName("QuvScene_World");
    _world->setNodeMask(kWorldMask);
    _world->setCullingActive(false);
    _world->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    quvosg::addNamedUserDataContainer(_world.get(), "quvfx.shadow_root");
}

QuvScene::~QuvScene()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvScene" << std::endl;
    _private->sceneData = nullptr;
    _private->renderNodeGroup = nullptr;
    _private->sceneRoot = nullptr;
    _private->screenCameraRight = nullptr;
    _private->screenCamera = nullptr;
    _private.reset();
    _world = nullptr;
}

void QuvScene::SetID(int id)
{
    quv::Object::SetID(id);
    if (_private->sceneData)
        return;
    _private->sceneData = new QuvSceneData(_id);
    _private->sceneRoot->setUserData(_private->sceneData.get());
    _world->setUserData(_private->sceneData.get());
}

osg::Group* QuvScene::GetSceneRoot() const
{
    return _private->sceneRoot.get();
}

osg::Group* QuvScene::GetWorldRoot() const
{
    return _world.get();
}

void QuvScene::SetWorldRoot(osg::Group* world)
{
    const osg::ref_ptr<osg::Group> former = _world;
    _world = world;
    if (world == former.get())
        return;
    // Windows find the scene by the user data, the light effects cast shadows
    // from the tagged group, and the GUI picks must not reach the world.
    if (world->getName().empty())
        world->setName(former->getName());
    if (world->getNodeMask() == ~0u)
        world->setNodeMask(former->getNodeMask());
    world->setCullingActive(false);
    if (!world->getUserData())
        world->setUserData(former->getUserData());
    quvosg::addNamedUserDataContainer(world, "quvfx.shadow_root");
    if (const osg::StateSet* state = former->getStateSet())
        quvosg::addMissingStateSetEntries(*world->getOrCreateStateSet(), *state);
    // What holds the former root besides its parents holds the new one.
    QuvRenderNode::worldRootReplaced(former.get(), world);
    for (QuvWindow* window : windowsShowing(*_private->sceneRoot))
        window->worldRootReplaced(former.get(), world);
}

osg::Group* QuvScene::GetScreenRoot() const
{
    return _private->screenCamera.get();
}

void QuvScene::InitOrtho()
{
    QuvScenePrivate& p = *_private;
    if (p.screenCamera)
        return;
    const QuvGlobalState& global = QuvGlobalState::get();
    p.screenCamera = new quvosg::HUDNode;
    p.screenCamera->setUserData(p.sceneData.get());
    p.screenCamera->setProjectionMatrixAsOrtho2D(0.0, global.referenceScreenWidth, 0.0, global.referenceScreenHeight);
    p.sceneRoot->addChild(p.screenCamera.get());
    p.screenCamera->setNodeMask(p.screenVisible ? kScreenMask : 0u);

    p.screenCameraRight = static_cast<osg::Camera*>(p.screenCamera->clone(osg::CopyOp::DEEP_COPY_ALL));
    p.screenCameraRight->setStateSet(p.screenCamera->getStateSet());
    p.screenCameraRight->setNodeMask(p.screenVisible ? kRightEyeMask : 0u);
    if (stereoHUD() != 0)
        p.sceneRoot->addChild(p.screenCameraRight.get());

    p.screenCamera->setName("QuvScene_Screen");
    p.screenCameraRight->setName("QuvScene_ScreenRight");
    p.screenCamera->setCullCallback(new quvosg::GlobalAttributesCullCallback(2));
    p.screenCameraRight->setCullCallback(new quvosg::GlobalAttributesCullCallback(2));

    char profilerName[64];
    if (_id != 0)
        std::snprintf(profilerName, sizeof(profilerName), "Scene%d.Screen", _id);
    else
        std::snprintf(profilerName, sizeof(profilerName), "MainScene.Screen");
    p.screenCamera->setUserValue("quv.profiler.name", std::string(profilerName));
    p.screenCameraRight->setUserValue("quv.profiler.name", std::string(profilerName));

    if (global.rotatedDisplay)
        RotateOrtho();
    osg::notify(osg::INFO) << "** INFO: Created screen node for scene" << std::endl;
}

void QuvScene::RotateOrtho()
{
    QuvScenePrivate& p = *_private;
    if (!p.screenCamera)
        return;
    // The turn stays in the screen plane, as the window overlay's does; the
    // angle is a quarter turn in single precision.
    const osg::Matrixd turn = osg::Matrixd::rotate(1.5707963705062866, 0.0, 0.0, 1.0) *
                              osg::Matrixd::translate(0.0, 0.0, 0.1);
    for (osg::Camera* camera : {static_cast<osg::Camera*>(p.screenCamera.get()), p.screenCameraRight.get()})
        camera->setProjectionMatrix(camera->getProjectionMatrix() * turn);
}

void QuvScene::AddNode(QuvNode* node, int parent)
{
    QuvScenePrivate& p = *_private;
    QuvTransform* transform = node->getTransform();
    if (auto* renderNode = dynamic_cast<QuvRenderNode*>(node))
    {
        if (!p.renderNodeGroup)
        {
            p.renderNodeGroup = new osg::Group;
            p.renderNodeGroup->setName("QuvScene_RenderNodes");
            p.renderNodeGroup->setUserData(p.sceneData.get());
            p.renderNodeGroup->setCullingActive(false);
            p.sceneRoot->addChild(p.renderNodeGroup.get());
        }
        if (renderNode->GetAutoCull())
            p.renderNodeGroup->addChild(transform);
        else
            p.renderNodeGroup->insertChild(0, transform);
        renderNode->SetScene(_world.get(), false);
        node->SetOrtho(0);
        return;
    }
    if (parent == -3)
    {
        InitOrtho();
        p.screenCamera->addChild(transform);
        p.screenCameraRight->addChild(transform);
        node->SetOrtho(1);
        return;
    }
    _world->addChild(transform);
    node->SetOrtho(0);
}

void QuvScene::RemoveNode(QuvNode* node, int parent)
{
    QuvScenePrivate& p = *_private;
    QuvTransform* transform = node->getTransform();
    if (parent != -3)
        removeAll(_world.get(), transform);
    else if (p.screenCamera)
    {
        removeAll(p.screenCamera.get(), transform);
        removeAll(p.screenCameraRight.get(), transform);
    }
    removeAll(p.renderNodeGroup.get(), transform);
}

void QuvScene::DuplicateNode(QuvNode* node)
{
    QuvScenePrivate& p = *_private;
    QuvTransform* transform = node->getTransform();
    if (node->GetOrthoMode() != 1)
    {
        addChildWithoutCycle(transform, _world.get());
        return;
    }
    InitOrtho();
    addChildWithoutCycle(transform, p.screenCamera.get());
    addChildWithoutCycle(transform, p.screenCameraRight.get());
}

void QuvScene::GetNodeList(int parent, std::list<int>& ids, bool all) const
{
    if (parent == -1)
        getNodeIdList(_world.get(), all, ids);
    else if (_private->screenCamera)
        getNodeIdList(_private->screenCamera.get(), all, ids);
}

void QuvScene::GetStats(QuvNodeStats& stats) const
{
    collectNodeStats(_private->sceneRoot.get(), "", 4, stats);
}

void QuvScene::Visible(int value, int parent, bool apply)
{
    QuvScenePrivate& p = *_private;
    if (parent == -1)
    {
        if (apply)
            setOrToggle(p.worldVisible, value);
        const bool wanted = apply ? p.worldVisible : value != 0;
        if (!p.worldVisible && !apply)
            return;
        if (!wanted)
            p.sceneRoot->removeChild(_world.get());
        else if (!p.sceneRoot->containsNode(_world.get()))
            p.sceneRoot->insertChild(0, _world.get());
        return;
    }
    if (parent == -3)
    {
        if (apply)
            setOrToggle(p.screenVisible, value);
        const bool wanted = apply ? p.screenVisible : value != 0;
        if (!p.screenCamera || (!p.screenVisible && !apply))
            return;
        p.screenCamera->setNodeMask(wanted ? kScreenMask : 0u);
        p.screenCameraRight->setNodeMask(wanted ? kRightEyeMask : 0u);
        return;
    }
    setOrToggle(p.rootVisible, value);
    p.sceneRoot->setNodeMask(p.rootVisible ? 0xFFFFFFFFu : 0u);
}

void QuvScene::SetMode(int mode, bool value, int operation, int parent)
{
    QuvScenePrivate& p = *_private;
    if (operation < 0)
        operation = 4;
    std::vector<osg::Node*> targets;
    if (parent == -3)
    {
        InitOrtho();
        targets = {p.screenCamera.get(), p.screenCameraRight.get()};
    }
    else if (parent == -1)
    {
        targets = {_world.get()};
    }
    else
    {
        targets = {p.sceneRoot.get()};
    }
    for (osg::Node* target : targets)
    {
        if (mode >= 0)
            setNodeGLMode(target, "", operation, mode, value, 0);
        else
            setNodeSpecialMode(target, "", operation, mode, value, 0);
    }
}

void QuvScene::Hint(int hint)
{
    applyHint(_private->sceneRoot.get(), "", 4, hint);
}

void QuvScene::SetFog(int mode, float start, float end, float density)
{
    osg::StateSet* state = _world->getOrCreateStateSet();
    quvfx::FogAttribute* fog = getOrCreateFogAttribute(state);
    if (mode == 0)
    {
        state->setMode(GL_FOG, osg::StateAttribute::OFF);
        return;
    }
    fog->setStart(start);
    fog->setEnd(end);
    fog->setDensity(density);
    fog->setMode(static_cast<osg::Fog::Mode>(mode));
    state->setMode(GL_FOG, osg::StateAttribute::ON);
}

void QuvScene::SetFogColor(float r, float g, float b, float a)
{
    getOrCreateFogAttribute(_world->getOrCreateStateSet())->setColor(osg::Vec4(r, g, b, a));
}

void QuvScene::Update(osg::NodeVisitor& nv)
{
    _private->sceneRoot->accept(nv);
    _world->accept(nv);
}
