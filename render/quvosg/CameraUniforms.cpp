#include "render/quvosg/CameraUniforms.h"

#include "render/quvosg/CustomProjectionCallback.h"
#include "render/quvosg/NamedUserData.h"
#include "render/quvosg/RenderStageAttribute.h"

#include <osg/StateSet>
#include <osg/Uniform>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>

namespace quvosg {

namespace {

const char* const kCustomProjectionCallbacks = "quv_custom_proj_callbacks";

osg::Uniform* uniform(osg::StateSet* target, const char* name, osg::Uniform::Type type)
{
    return target->getOrCreateUniform(name, type, 1);
}

void setViewUniforms(osg::StateSet* target, const char* view, const char* inverse, const osg::Matrixd& matrix)
{
    uniform(target, view, osg::Uniform::FLOAT_MAT4)->set(matrix);
    uniform(target, inverse, osg::Uniform::FLOAT_MAT4)->set(osg::Matrixd::inverse(matrix));
}

void applyRenderStageRecord(osg::StateSet* target, osgUtil::CullVisitor* cullVisitor, osgUtil::RenderStage* stage)
{
    auto* record = dynamic_cast<RenderStageAttribute*>(target->getAttribute(RenderStageAttribute::TYPE));
    if (!record)
    {
        record = new RenderStageAttribute;
        target->setAttribute(record, osg::StateAttribute::ON);
    }
    record->cullVisitor = cullVisitor;
    record->renderStage = stage;
}

CustomProjectionCallbackList* customProjectionList(osgUtil::RenderStage* stage)
{
    return dynamic_cast<CustomProjectionCallbackList*>(getNamedUserData(stage, kCustomProjectionCallbacks));
}

void resetCustomProjectionList(osgUtil::RenderStage* stage)
{
    CustomProjectionCallbackList* list = customProjectionList(stage);
    if (!list)
    {
        list = new CustomProjectionCallbackList;
        setNamedUserData(stage, kCustomProjectionCallbacks, list);
    }
    list->entries.clear();
}

void runCustomProjectionCallbacks(osgUtil::RenderStage* stage, const osg::Matrixd& projection, double zNear,
                                  double zFar, osgUtil::CullVisitor* cullVisitor)
{
    CustomProjectionCallbackList* list = customProjectionList(stage);
    if (!list)
        return;
    // The callbacks see a copy: what they change goes nowhere. A callback may
    // register another one, so the list is walked by index.
    osg::Matrixd copy = projection;
    for (size_t i = 0; i < list->entries.size(); ++i)
    {
        const CustomProjectionCallbackList::Entry entry = list->entries[i];
        if (entry.callback)
            (*entry.callback)(copy, zNear, zFar, entry.data, cullVisitor);
    }
    list->entries.clear();
}

} // namespace

void applyCameraUniforms(osg::StateSet* target, osgUtil::CullVisitor* cullVisitor, unsigned int mode)
{
    osgUtil::RenderStage* stage = cullVisitor->getCurrentRenderStage();
    const osg::Matrixd view = stage->getInitialViewMatrix() ? osg::Matrixd(*stage->getInitialViewMatrix())
                                                            : osg::Matrixd();
    if (const osg::Viewport* viewport = stage->getViewport())
        uniform(target, "quv_ScreenSize", osg::Uniform::INT_VEC2)
            ->set(static_cast<int>(viewport->width()), static_cast<int>(viewport->height()));
    uniform(target, "quv_ClearColor", osg::Uniform::FLOAT_VEC4)->set(stage->getClearColor());
    setViewUniforms(target, "quv_ViewMatrix", "quv_ViewMatrixInverse", view);
    uniform(target, "quv_NearFarPlane", osg::Uniform::FLOAT_VEC2);
    if (mode & UNIFORM_MODE_MAIN_CAMERA)
    {
        setViewUniforms(target, "quv_MainViewMatrix", "quv_MainViewMatrixInverse", view);
        uniform(target, "quv_MainProjectionMatrix", osg::Uniform::FLOAT_MAT4);
        uniform(target, "quv_MainNearFarPlane", osg::Uniform::FLOAT_VEC2);
    }
    if (mode & UNIFORM_MODE_RENDER_STAGE)
        applyRenderStageRecord(target, cullVisitor, stage);
    resetCustomProjectionList(stage);
}

void applyProjectionUniforms(osg::StateSet* target, osgUtil::CullVisitor* cullVisitor, unsigned int mode)
{
    osg::Matrixd projection;
    double zNear = 0.0, zFar = 1.0;
    computeProjectionNearFar(cullVisitor, projection, zNear, zFar);
    const osg::Vec2f nearFar(static_cast<float>(zNear), static_cast<float>(zFar));
    uniform(target, "quv_NearFarPlane", osg::Uniform::FLOAT_VEC2)->set(nearFar);
    if (mode & UNIFORM_MODE_MAIN_CAMERA)
    {
        uniform(target, "quv_MainProjectionMatrix", osg::Uniform::FLOAT_MAT4)->set(projection);
        uniform(target, "quv_MainNearFarPlane", osg::Uniform::FLOAT_VEC2)->set(nearFar);
    }
    runCustomProjectionCallbacks(cullVisitor->getCurrentRenderStage(), projection, zNear, zFar, cullVisitor);
}

bool computeProjectionNearFar(osgUtil::CullVisitor* cullVisitor, osg::Matrixd& projection, double& zNear,
                              double& zFar)
{
    zNear = 0.0;
    zFar = 1.0;
    cullVisitor->computeNearPlane();
    projection = *cullVisitor->getProjectionMatrix();
    if (cullVisitor->getComputeNearFarMode() != osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR &&
        cullVisitor->getCalculatedFarPlane() >= cullVisitor->getCalculatedNearPlane())
    {
        osg::Matrixd clamped = projection;
        osgUtil::CullVisitor::value_type n = cullVisitor->getCalculatedNearPlane();
        osgUtil::CullVisitor::value_type f = cullVisitor->getCalculatedFarPlane();
        if (cullVisitor->clampProjectionMatrix(clamped, n, f))
        {
            projection = clamped;
            zNear = n;
            zFar = f;
            return true;
        }
    }
    double left, right, bottom, top, n, f;
    if (projection.getFrustum(left, right, bottom, top, n, f) || projection.getOrtho(left, right, bottom, top, n, f))
    {
        zNear = n;
        zFar = f;
        return true;
    }
    zNear = 0.0;
    zFar = 1.0;
    return false;
}

} // namespace quvosg
