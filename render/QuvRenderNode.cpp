#include "render/QuvRenderNode.h"

#include "render/QuvRenderNodeData.h"
#include "render/QuvRenderNodePrivate.h"
#include "scene/MaskOperation.h"
#include "scene/NodeQueries.h"

#include <osg/Notify>

#include <algorithm>
#include <cmath>

namespace {

// The pick, intersection, GUI pick and collision bits never enter the render camera.
constexpr unsigned kNotInRenderCamera = 0x1u | 0x2u | 0x4u | 0x20u;

constexpr unsigned kClearColorAndDepth = 0x4100u;

// API implicit-buffer flags (the GL clear bits) and the camera's attachment bits.
struct ImplicitBit
{
    int flag;
    int attachment;
};
const ImplicitBit kImplicitBits[] = {
    {0x100, osg::Camera::IMPLICIT_DEPTH_BUFFER_ATTACHMENT},
    {0x400, osg::Camera::IMPLICIT_STENCIL_BUFFER_ATTACHMENT},
    {0x4000, osg::Camera::IMPLICIT_COLOR_BUFFER_ATTACHMENT},
};

int roundHalfAway(float value) { return static_cast<int>(std::lround(value)); }

bool inherits(const osg::Camera& camera, unsigned bits) { return (camera.getInheritanceMask() & bits) != 0; }

void setInherited(osg::Camera& camera, unsigned bits, bool inherited)
{
    const unsigned mask = camera.getInheritanceMask();
    camera.setInheritanceMask(inherited ? (mask | bits) : (mask & ~bits));
}

} // namespace

// Both registries are never destroyed: render nodes still held by the engine
// state leave them from their destructors at exit, after function statics
// made later than that state have gone.
std::set<QuvRenderNode*>& allRenderNodes()
{
    static auto* const nodes = new std::set<QuvRenderNode*>;
    return *nodes;
}

std::map<osg::ref_ptr<QuvTexture>, std::set<QuvRenderNodePrivate*>>& textureRenderNodes()
{
    static auto* const registry = new std::map<osg::ref_ptr<QuvTexture>, std::set<QuvRenderNodePrivate*>>;
    return *registry;
}

QuvRenderNode::QuvRenderNode() : _rn(std::make_unique<QuvRenderNodePrivate>())
{
    osg::ref_ptr<quvosg::Camera> camera = new quvosg::Camera;
    _rn->camera = camera;
    camera->setName("RenderNode");
    SetObjectName("RenderNode");

    // Setters leave inheritance alone: the members below set and clear its bits themselves.
    camera->setInheritanceMaskActionOnAttributeSetting(osg::CullSettings::DO_NOT_MODIFY_INHERITANCE_MASK);
    // The library's mask inherits everything, the draw and read buffers
    // included: a pass straight into the window would otherwise draw into the
    // camera's own draw buffer, GL_NONE.
    camera->setInheritanceMask((camera->getInheritanceMask() | osg::CullSettings::COMPUTE_NEAR_FAR_MODE |
                                osg::CullSettings::CULLING_MODE | osg::CullSettings::CULL_MASK |
                                osg::CullSettings::CULL_MASK_LEFT | osg::CullSettings::CULL_MASK_RIGHT |
                                osg::CullSettings::CLEAR_COLOR) &
                               ~osg::CullSettings::CLEAR_MASK);
    camera->setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);

    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT, osg::Camera::FRAME_BUFFER);
    camera->setRenderOrder(osg::Camera::PRE_RENDER, 0);
    camera->setViewport(0, 0, 512, 512);

    camera->setTransformOrder(osg::Camera::POST_MULTIPLY);
    camera->setReferenceFrame(osg::Transform::RELATIVE_RF);
    camera->setProjectionMatrix(osg::Matrixd::identity());
    camera->setViewMatrix(osg::Matrixd::identity());
    getTransform()->setCamera(camera.get());
    getTransform()->matrixChanged();

    camera->setClearMask(kClearColorAndDepth);

    camera->setNodeMask(camera->getNodeMask() & ~kNotInRenderCamera);
    camera->setCullingActive(false);
    camera->setUniformMode(2);

    _model = camera;
    allRenderNodes().insert(this);
}

QuvRenderNode::~QuvRenderNode()
{
    allRenderNodes().erase(this);
    auto& registry = textureRenderNodes();
    for (const auto& attached : _rn->textures)
    {
        const auto entry = registry.find(attached.second);
        if (entry == registry.end())
            continue;
        entry->second.erase(_rn.get());
        if (entry->second.empty())
            registry.erase(entry);
    }
    if (getTransform()->getCamera() == _rn->camera.get())
        getTransform()->setCamera(nullptr);
    _rn.reset();
}

quvosg::Camera* QuvRenderNode::getCamera() const { return _rn->camera.get(); }

void QuvRenderNode::SetID(int id)
{
    QuvNode::SetID(id);
    _rn->camera->setUserData(new QuvRenderNodeData(GetID()));
}

void QuvRenderNode::Remove()
{
    _rn->camera->setUserData(nullptr);
    QuvNode::Remove();
}

void QuvRenderNode::AddChildNode(osg::Node* child, const char* /*name*/)
{
    addChildWithoutCycle(child, _rn->camera.get());
}

void QuvRenderNode::RemoveChildNode(osg::Node* child)
{
    while (child && _rn->camera->removeChild(child))
    {
    }
}

void QuvRenderNode::SetScale(float x, float y, float z, int mode)
{
    if (mode != 64)
    {
        QuvNode::SetScale(x, y, z, mode);
        return;
    }
    osg::Camera& camera = *_rn->camera;
    const osg::Viewport* old = camera.getViewport();
    const bool resized = !old || old->width() != x || old->height() != y;
    camera.setViewport(0, 0, x, y);
    _rn->autoViewport = true;
    if (resized)
        refresh();
}

void QuvRenderNode::GetScale(float* out, int mode)
{
    if (mode != 64)
    {
        QuvNode::GetScale(out, mode);
        return;
    }
    if (const osg::Viewport* viewport = _rn->camera->getViewport())
    {
        out[0] = static_cast<float>(viewport->width());
        out[1] = static_cast<float>(viewport->height());
        out[2] = 1.0f;
    }
}

void QuvRenderNode::SetMode(const char* name, int mode, bool value, int flags, int unit)
{
    if (mode != -25)
    {
        QuvNode::SetMode(name, mode, value, flags, unit);
        return;
    }
    auto* data = dynamic_cast<QuvRenderNodeData*>(_rn->camera->getUserData());
    if (!data)
        return;
    data->mainCamera = value;
    _rn->camera->setUniformMode(value ? 3 : 2);
}

void QuvRenderNode::boxRectChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state)
{
    if (!transform->getBoxEnabled())
        return;
    const QuvBoxTransform::BoxState& parent = transform->getParentBoxState();
    SetViewport(roundHalfAway(state.x + state.left - parent.left), roundHalfAway(state.y + state.bottom - parent.bottom),
                roundHalfAway(state.right - state.left), roundHalfAway(state.top - state.bottom));
}

void QuvRenderNode::SetScene(osg::Node* scene, bool removeAll)
{
    osg::Camera& camera = *_rn->camera;
    if (_rn->scene)
        while (camera.removeChild(_rn->scene.get()))
        {
        }
    if (removeAll)
        camera.removeChildren(0, camera.getNumChildren());
    _rn->scene = scene;
    if (scene)
        addChildWithoutCycle(scene, &camera);
}

osg::Node* QuvRenderNode::GetScene() const { return _rn->scene.get(); }

void QuvRenderNode::worldRootReplaced(osg::Node* former, osg::Node* world)
{
    for (QuvRenderNode* node : allRenderNodes())
    {
        if (node->_rn->scene != former)
            continue;
        // A modifier's splice has put the new root in the former's place already.
        osg::Camera& camera = *node->_rn->camera;
        while (camera.containsNode(former))
        {
            if (camera.containsNode(world))
                camera.removeChild(former);
            else
                camera.setChild(camera.getChildIndex(former), world);
        }
        node->_rn->scene = world;
    }
}

void QuvRenderNode::SetOrder(int mode, int number)
{
    const osg::Camera::RenderOrder order = mode == 0   ? osg::Camera::PRE_RENDER
                                           : mode == 2 ? osg::Camera::NESTED_RENDER
                                                       : osg::Camera::POST_RENDER;
    _rn->camera->setRenderOrder(order, number);
}

int QuvRenderNode::GetOrderMode() const
{
    switch (_rn->camera->getRenderOrder())
    {
    case osg::Camera::PRE_RENDER: return 0;
    case osg::Camera::NESTED_RENDER: return 2;
    default: return 1;
    }
}

int QuvRenderNode::GetOrderNum() const { return _rn->camera->getRenderOrderNum(); }

void QuvRenderNode::SetBuffer(int buffer)
{
    if (buffer != 1 && buffer != 2)
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid render buffer mode for render node: " << buffer << std::endl;
        return;
    }
    const osg::Camera::RenderTargetImplementation target =
        buffer == 1 ? osg::Camera::FRAME_BUFFER_OBJECT : osg::Camera::FRAME_BUFFER;
    if (_rn->camera->getRenderTargetImplementation() == target)
        return;
    _rn->camera->setRenderTargetImplementation(target, osg::Camera::FRAME_BUFFER);
    refresh();
}

int QuvRenderNode::GetBuffer() const
{
    return _rn->camera->getRenderTargetImplementation() == osg::Camera::FRAME_BUFFER_OBJECT ? 1 : 2;
}

void QuvRenderNode::SetClearMask(int mask, int operation)
{
    osg::Camera& camera = *_rn->camera;
    if (mask < 0)
    {
        setInherited(camera, osg::CullSettings::CLEAR_MASK, true);
        return;
    }
    camera.setClearMask(applyMaskOperation(camera.getClearMask(), static_cast<unsigned>(mask), operation));
    setInherited(camera, osg::CullSettings::CLEAR_MASK, false);
}

int QuvRenderNode::GetClearMask() const
{
    const osg::Camera& camera = *_rn->camera;
    return inherits(camera, osg::CullSettings::CLEAR_MASK) ? -1 : static_cast<int>(camera.getClearMask());
}

void QuvRenderNode::SetClearColor(float r, float g, float b, float a)
{
    osg::Camera& camera = *_rn->camera;
    if (r < 0.0f || g < 0.0f || b < 0.0f)
    {
        setInherited(camera, osg::CullSettings::CLEAR_COLOR, true);
        return;
    }
    camera.setClearColor(osg::Vec4(r, g, b, a));
    setInherited(camera, osg::CullSettings::CLEAR_COLOR, false);
}

void QuvRenderNode::GetClearColor(float out[4]) const
{
    const osg::Camera& camera = *_rn->camera;
    const osg::Vec4 color =
        inherits(camera, osg::CullSettings::CLEAR_COLOR) ? osg::Vec4(-1, -1, -1, -1) : camera.getClearColor();
    for (int i = 0; i < 4; ++i)
        out[i] = color[i];
}

void QuvRenderNode::SetImplicitBufferMask(int flags, int operation)
{
    unsigned mapped = 0;
    for (const ImplicitBit& bit : kImplicitBits)
        if (flags & bit.flag)
            mapped |= static_cast<unsigned>(bit.attachment);
    osg::Camera& camera = *_rn->camera;
    const auto current = static_cast<unsigned>(camera.getImplicitBufferAttachmentRenderMask(true));
    camera.setImplicitBufferAttachmentRenderMask(static_cast<int>(applyMaskOperation(current, mapped, operation)));
}

int QuvRenderNode::GetImplicitBufferMask() const
{
    const int mask = _rn->camera->getImplicitBufferAttachmentRenderMask(true);
    int flags = 0;
    for (const ImplicitBit& bit : kImplicitBits)
        if (mask & bit.attachment)
            flags |= bit.flag;
    return flags;
}

void QuvRenderNode::SetInheritView(bool inherit, int order)
{
    osg::Camera& camera = *_rn->camera;
    if (inherit)
    {
        camera.setTransformOrder(order != 0 ? osg::Camera::PRE_MULTIPLY : osg::Camera::POST_MULTIPLY);
        camera.setReferenceFrame(osg::Transform::RELATIVE_RF);
        camera.setProjectionMatrix(osg::Matrixd::identity());
        return;
    }
    camera.setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera.setProjectionMatrix(_rn->projection);
}

bool QuvRenderNode::GetInheritView() const { return _rn->camera->getReferenceFrame() == osg::Transform::RELATIVE_RF; }

int QuvRenderNode::GetInheritViewMultOrder() const
{
    return _rn->camera->getTransformOrder() == osg::Camera::POST_MULTIPLY ? 0 : 1;
}

void QuvRenderNode::SetProjectionMatrix(const float m[16])
{
    _rn->projection.set(m);
    if (!GetInheritView())
        _rn->camera->setProjectionMatrix(_rn->projection);
}

void QuvRenderNode::GetProjectionMatrix(float out[16]) const
{
    const double* m = _rn->projection.ptr();
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m[i]);
}

void QuvRenderNode::SetAutoClip(int mode)
{
    osg::Camera& camera = *_rn->camera;
    const unsigned bits = osg::CullSettings::COMPUTE_NEAR_FAR_MODE | osg::CullSettings::CULLING_MODE;
    if (mode < 0)
    {
        setInherited(camera, bits, true);
        return;
    }
    setInherited(camera, bits, false);
    const osg::CullSettings::CullingMode culling = camera.getCullingMode();
    if (mode != 0)
    {
        camera.setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
        camera.setCullingMode(culling & ~osg::CullSettings::FAR_PLANE_CULLING);
    }
    else
    {
        camera.setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        camera.setCullingMode(culling | osg::CullSettings::FAR_PLANE_CULLING);
    }
}

int QuvRenderNode::GetAutoClip() const
{
    const osg::Camera& camera = *_rn->camera;
    if (inherits(camera, osg::CullSettings::COMPUTE_NEAR_FAR_MODE))
        return -1;
    return camera.getComputeNearFarMode() != osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR ? 1 : 0;
}

void QuvRenderNode::SetAutoAspectRatio(int value)
{
    quvosg::Camera& camera = *_rn->camera;
    camera.setAutoAspectRatio(value == -1 ? !camera.getAutoAspectRatio() : value != 0);
}

int QuvRenderNode::GetAutoAspectRatio() const { return _rn->camera->getAutoAspectRatio() ? 1 : 0; }

void QuvRenderNode::SetViewport(int x, int y, int width, int height)
{
    osg::Camera& camera = *_rn->camera;
    if (width < 0 || height < 0)
    {
        if (!camera.getViewport() && _rn->autoViewport)
            return;
        camera.setViewport(nullptr);
        _rn->autoViewport = true;
    }
    else
    {
        const osg::Viewport* old = camera.getViewport();
        if (!_rn->autoViewport && old && old->x() == x && old->y() == y && old->width() == width &&
            old->height() == height)
            return;
        camera.setViewport(x, y, width, height);
        _rn->autoViewport = false;
    }
    refresh();
}

void QuvRenderNode::GetViewport(int out[4]) const
{
    const osg::Viewport* viewport = _rn->camera->getViewport();
    if (!viewport)
    {
        std::fill(out, out + 4, -1);
        return;
    }
    out[0] = static_cast<int>(viewport->x());
    out[1] = static_cast<int>(viewport->y());
    out[2] = static_cast<int>(viewport->width());
    out[3] = static_cast<int>(viewport->height());
}

void QuvRenderNode::SetCullMask(unsigned mask, int operation)
{
    osg::Camera& camera = *_rn->camera;
    camera.setCullMask(applyMaskOperation(camera.getCullMask(), mask, operation));
    camera.setCullMaskLeft(applyMaskOperation(camera.getCullMaskLeft(), mask, operation));
    camera.setCullMaskRight(applyMaskOperation(camera.getCullMaskRight(), mask, operation));
    setInherited(camera, osg::CullSettings::CULL_MASK | osg::CullSettings::CULL_MASK_LEFT |
                             osg::CullSettings::CULL_MASK_RIGHT,
                 false);
}

unsigned QuvRenderNode::GetCullMask() const { return _rn->camera->getCullMask(); }

void QuvRenderNode::updateBoxParents()
{
    for (QuvRenderNode* node : allRenderNodes())
        node->UpdateBoxParent();
}
