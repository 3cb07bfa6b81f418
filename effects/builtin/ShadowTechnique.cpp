#include "effects/builtin/ShadowTechnique.h"

#include "effects/core/Effect.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/GraphUtils.h"
#include "render/quvosg/MonoView.h"

#include <osgUtil/CullVisitor>
#include <osgUtil/PositionalStateContainer>
#include <osgUtil/RenderStage>

#include <algorithm>

namespace quvshadow {

namespace {

// Uniform-mode bits of the built-in uniforms of an effect pass's camera.
const int kCameraUniforms = 2;

} // namespace

bool isInShadowPass(const osgUtil::CullVisitor* cullVisitor)
{
    if (!cullVisitor)
        return false;
    for (const osg::Node* node : cullVisitor->getNodePath())
        if (dynamic_cast<const ShadowCamera*>(node))
            return true;
    return false;
}

osg::Vec3d perpendicular(const osg::Vec3d& v)
{
    osg::Vec3d up = v ^ osg::Vec3d(0.0, 1.0, 0.0);
    if (up.length() < 0.5 * v.length())
        up = v ^ osg::Vec3d(0.0, 0.0, 1.0);
    up.normalize();
    return up;
}

double spotFieldOfView(double cutoff)
{
    return std::min(2.0 * cutoff, 170.0);
}

void Technique::CameraCullCallback::operator()(osg::Node*, osg::NodeVisitor* visitor)
{
    if (shadowRoot && visitor)
        shadowRoot->traverse(*visitor);
}

Technique::Technique(const Technique& other, const osg::CopyOp& copyop)
    : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop),
      _enabled(other._enabled), _shadowSize(other._shadowSize), _castMask(other._castMask)
{
    // A callback copy would carry the nested callback along; the copy starts on its own.
    setNestedCallback(nullptr);
}

void Technique::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    traverse(node, visitor);
    cullShadowRoot(node, visitor);
}

void Technique::cullShadowRoot(osg::Node* shadowRoot, osg::NodeVisitor* visitor)
{
    if (!_enabled || !shadowRoot || !visitor || visitor->getVisitorType() != osg::NodeVisitor::CULL_VISITOR)
        return;
    osgUtil::CullVisitor* cullVisitor = visitor->asCullVisitor();
    if (!cullVisitor)
        return;
    if (_light.valid())
    {
        const int kind = getLightKind();
        if (kind != _lightKind)
        {
            _lightKind = kind;
            _rebuildNeeded = true;
        }
    }
    if (_rebuildNeeded)
    {
        init();
        bindEffect();
    }
    cull(shadowRoot, cullVisitor);
}

void Technique::setEffect(quvfx::Effect* effect)
{
    _effect = effect;
    bindEffect();
}

int Technique::getLightKind() const
{
    osg::ref_ptr<osg::Light> light;
    return _light.lock(light) ? quvosg::getLightType(light.get()) : 0;
}

int Technique::lightNumber() const
{
    osg::ref_ptr<osg::Light> light;
    return _light.lock(light) ? light->getLightNum() : -1;
}

bool Technique::getLightInWorld(LightInfo& info, osgUtil::CullVisitor* cullVisitor) const
{
    osg::ref_ptr<osg::Light> light;
    if (!_light.lock(light) || !cullVisitor || !cullVisitor->getCurrentRenderStage())
        return false;
    osgUtil::PositionalStateContainer* positioned =
        cullVisitor->getCurrentRenderStage()->getPositionalStateContainer();
    if (!positioned)
        return false;
    for (const auto& entry : positioned->getAttrMatrixList())
    {
        if (entry.first.get() != light.get())
            continue;
        osg::Vec4d position = light->getPosition();
        osg::Vec3d direction = light->getDirection();
        if (entry.second.valid())
        {
            position = position * (*entry.second);
            direction = osg::Matrixd::transform3x3(direction, *entry.second);
        }
        const osg::Matrixd* view = quvosg::getInitialViewMatrix(cullVisitor);
        const osg::Matrixd toWorld = view ? osg::Matrixd::inverse(*view) : osg::Matrixd();
        info.kind = getLightKind();
        info.position = position * toWorld;
        info.direction = osg::Matrixd::transform3x3(direction, toWorld);
        info.direction.normalize();
        info.worldPosition = osg::Vec3d();
        if (info.kind != 0 && info.position.w() != 0.0)
            info.worldPosition = osg::Vec3d(info.position.x(), info.position.y(), info.position.z()) / info.position.w();
        return true;
    }
    return false;
}

void Technique::cullCamera(osg::Camera* camera, osg::Node* shadowRoot, osgUtil::CullVisitor* cullVisitor)
{
    if (!camera || !cullVisitor)
        return;
    const osg::Node::NodeMask savedMask = cullVisitor->getTraversalMask();
    cullVisitor->setTraversalMask(_castMask);
    if (!_cameraCullCallback)
        _cameraCullCallback = new CameraCullCallback;
    if (!camera->getCullCallback())
    {
        camera->setCullCallback(new quvosg::GlobalAttributesCullCallback(kCameraUniforms));
        camera->getCullCallback()->addNestedCallback(_cameraCullCallback.get());
    }
    _cameraCullCallback->shadowRoot = shadowRoot;
    camera->accept(*cullVisitor);
    _cameraCullCallback->shadowRoot = nullptr;
    cullVisitor->setTraversalMask(savedMask);
}

void Technique::init()
{
    _rebuildNeeded = false;
}

void Technique::cull(osg::Node*, osgUtil::CullVisitor*) {}

} // namespace quvshadow
