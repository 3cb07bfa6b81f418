#include "render/quvosg/Camera.h"

#include "render/quvosg/CameraUniforms.h"
#include "render/quvosg/CullVisitorAccess.h"
#include "render/quvosg/MonoView.h"
#include "render/quvosg/RenderStage.h"

#include <osg/ValueObject>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

#include <algorithm>

namespace quvosg {

namespace {

// The record of this camera on top of the root stage's nested-camera stack; null when none.
NestedCameraRecord* topRecordFor(osgUtil::RenderStage* root, const Camera* camera)
{
    auto* stage = dynamic_cast<RenderStage*>(root);
    if (!stage || stage->nestedCameras.empty())
        return nullptr;
    NestedCameraRecord* record = stage->nestedCameras.back();
    return record && record->camera == camera ? record : nullptr;
}

NestedCameraPassDrawCallback* drawCallbackOf(osgUtil::RenderStage& stage)
{
    auto* callback = dynamic_cast<NestedCameraPassDrawCallback*>(stage.getDrawCallback());
    if (!callback)
    {
        callback = new NestedCameraPassDrawCallback;
        stage.setDrawCallback(callback);
    }
    return callback;
}

// Widens left and right to the aspect ratio, keeping bottom and top.
void widen(double& left, double& right, double bottom, double top, double aspect)
{
    const double width = right - left;
    const double height = top - bottom;
    if (width == 0.0)
    {
        const double half = height * 0.5 * aspect;
        left -= half;
        right += half;
        return;
    }
    left = left / width * height * aspect;
    right = right / width * height * aspect;
}

} // namespace

Camera::Camera() = default;

Camera::Camera(const Camera& other, const osg::CopyOp& copyop)
    : osg::Camera(other, copyop), autoAspectRatio(other.autoAspectRatio), uniformMode(other.uniformMode)
{
}

Camera::~Camera() = default;

void Camera::setUniformMode(int mode)
{
    if (mode == uniformMode)
        return;
    uniformMode = mode;
    setRenderingCache(nullptr);
}

void Camera::accept(osg::NodeVisitor& visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor.asCullVisitor();
    auto* root = cullVisitor ? dynamic_cast<RenderStage*>(cullVisitor->getRenderStage()) : nullptr;
    if (!root)
    {
        osg::Camera::accept(visitor);
        return;
    }
    NestedCameraRecord record;
    record.parentStage = cullVisitor->getCurrentRenderStage();
    record.camera = this;
    root->nestedCameras.push_back(&record);
    osg::Camera::accept(visitor);
    root->nestedCameras.pop_back();
}

void Camera::traverse(osg::NodeVisitor& visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor.asCullVisitor();
    osgUtil::RenderStage* stage = cullVisitor ? cullVisitor->getCurrentRenderStage() : nullptr;
    if (!stage || stage->getCamera() != this)
    {
        osg::Group::traverse(visitor);
        return;
    }
    osgUtil::RenderStage* root = cullVisitor->getRenderStage();
    inheritView(*cullVisitor, *stage);
    if (stage != root)
        stage->setInheritedPositionalStateContainer(root->getPositionalStateContainer());
    NestedCameraPassDrawCallback* callback = drawCallbackOf(*stage);
    if (const osg::Viewport* current = stage->getViewport())
    {
        osg::Viewport& placed = *callback->viewport;
        placed.setViewport(current->x(), current->y(), current->width(), current->height());
        if (getViewport() && root->getViewport())
        {
            placed.x() += root->getViewport()->x();
            placed.y() += root->getViewport()->y();
        }
        if (getRenderTargetImplementation() == FRAME_BUFFER_OBJECT)
        {
            placed.width() = std::max(placed.width(), 1.0);
            placed.height() = std::max(placed.height(), 1.0);
        }
        if (autoAspectRatio)
            fitAspectRatio(*cullVisitor, placed);
        stage->setViewport(&placed);
    }
    applyMonoView(callback->stateSet.get(), *stage);
    osg::StateSet* uniforms = callback->stateSet.get();
    applyCameraUniforms(uniforms, cullVisitor, static_cast<unsigned int>(uniformMode));
    cullVisitor->pushStateSet(uniforms);
    osg::Group::traverse(visitor);
    cullVisitor->popStateSet();
    applyProjectionUniforms(uniforms, cullVisitor, static_cast<unsigned int>(uniformMode));
}

void Camera::inheritView(osgUtil::CullVisitor& cullVisitor, osgUtil::RenderStage& stage)
{
    if (getReferenceFrame() != RELATIVE_RF)
        return;
    NestedCameraRecord* record = topRecordFor(cullVisitor.getRenderStage(), this);
    if (!record || !record->parentStage || !record->parentStage->getInitialViewMatrix())
        return;
    const osg::Matrixd& parent = *record->parentStage->getInitialViewMatrix();
    const osg::Matrixd combined =
        getTransformOrder() == POST_MULTIPLY ? parent * getViewMatrix() : getViewMatrix() * parent;
    stage.setInitialViewMatrix(detail::CullVisitorAccess::reuseMatrix(cullVisitor, combined));
}

void Camera::fitAspectRatio(osgUtil::CullVisitor& cullVisitor, const osg::Viewport& viewport)
{
    // A viewport without area has no aspect ratio: the ratio would divide by
    // zero and leave a projection of infinities. It draws nothing anyway.
    if (!(viewport.width() > 0.0 && viewport.height() > 0.0))
        return;
    const double aspect = viewport.width() / viewport.height();
    osg::RefMatrix* projection = cullVisitor.getProjectionMatrix();
    if (!projection || cullVisitor.getProjectionStack().empty())
        return;
    double left, right, bottom, top, zNear, zFar;
    osg::Matrixd fitted;
    if (projection->getFrustum(left, right, bottom, top, zNear, zFar))
    {
        widen(left, right, bottom, top, aspect);
        fitted.makeFrustum(left, right, bottom, top, zNear, zFar);
    }
    else if (projection->getOrtho(left, right, bottom, top, zNear, zFar))
    {
        widen(left, right, bottom, top, aspect);
        fitted.makeOrtho(left, right, bottom, top, zNear, zFar);
    }
    else
    {
        return;
    }
    // Popping and pushing the same matrix object again rebuilds the culling
    // planes the visitor derives from the top projection. The stack's own pop
    // is used: the cull visitor's would clamp the matrix to near/far first.
    osg::ref_ptr<osg::RefMatrix> held = projection;
    cullVisitor.osg::CullStack::popProjectionMatrix();
    held->set(fitted);
    cullVisitor.pushProjectionMatrix(held.get());
}

void Camera::applyMonoView(osg::StateSet* stateSet, osgUtil::RenderStage& stage)
{
    if (getReferenceFrame() != ABSOLUTE_RF)
        return;
    if (stateSet)
    {
        stateSet->getOrCreateUniform(kMonoViewMatrix, osg::Uniform::FLOAT_MAT4, 1)->set(getViewMatrix());
        stateSet->getOrCreateUniform("quv_MonoViewMatrixInverse", osg::Uniform::FLOAT_MAT4, 1)
            ->set(osg::Matrixd::inverse(getViewMatrix()));
    }
    stage.setUserValue(kMonoViewMatrix, getViewMatrix());
}

} // namespace quvosg

NestedCameraPassDrawCallback::NestedCameraPassDrawCallback()
    : viewport(new osg::Viewport), stateSet(new osg::StateSet)
{
    stateSet->setAttribute(viewport.get());
}

NestedCameraPassDrawCallback::~NestedCameraPassDrawCallback() = default;

void NestedCameraPassDrawCallback::drawImplementation(osgUtil::RenderBin* bin, osg::RenderInfo& renderInfo,
                                                      osgUtil::RenderLeaf*& previous)
{
    bin->drawImplementation(renderInfo, previous);
    auto* stage = dynamic_cast<osgUtil::RenderStage*>(bin);
    if (!stage || stage->getPostRenderList().empty())
        return;
    const osg::Viewport* parent = stage->getViewport();
    const double parentX = parent ? parent->x() : 0.0;
    const double parentY = parent ? parent->y() : 0.0;
    for (const osgUtil::RenderStage::RenderStageOrderPair& entry : stage->getPostRenderList())
    {
        osgUtil::RenderStage* child = entry.second.get();
        osg::Camera* camera = child->getCamera();
        osg::Viewport* target = camera ? child->getViewport() : nullptr;
        if (!target)
        {
            child->draw(renderInfo, previous);
            continue;
        }
        const osg::Viewport* own = camera->getViewport();
        const osg::Vec4d before(target->x(), target->y(), target->width(), target->height());
        if (own)
            target->setViewport(parentX + own->x(), parentY + own->y(), own->width(), own->height());
        else
            target->setViewport(parentX, parentY, parent ? parent->width() : 0.0, parent ? parent->height() : 0.0);
        child->draw(renderInfo, previous);
        // A plain camera's stage draws through the camera's own viewport
        // object (its state set holds the same one): left placed, the camera
        // would move a little further every frame.
        if (target == own)
            target->setViewport(before.x(), before.y(), before.z(), before.w());
    }
}
