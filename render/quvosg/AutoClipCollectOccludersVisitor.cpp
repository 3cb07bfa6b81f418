#include "render/quvosg/AutoClipCollectOccludersVisitor.h"

#include <osg/Camera>
#include <osgUtil/SceneView>

#include <cmath>

namespace quvosg {

namespace {

const double kEpsilon = 1e-6;
const double kOccluderNear = 0.1;

bool isOrthographic(const osg::Matrixd& projection)
{
    return std::fabs(projection(0, 3)) < kEpsilon && std::fabs(projection(1, 3)) < kEpsilon &&
           std::fabs(projection(2, 3)) < kEpsilon;
}

} // namespace

bool clampProjectionNearFar(osg::Matrixd& projection, double& n, double& f)
{
    if (f < n - kEpsilon)
        return false;
    if (f < n + kEpsilon)
    {
        const double middle = (n + f) * 0.5;
        n = middle - kEpsilon;
        f = middle + kEpsilon;
    }
    if (isOrthographic(projection))
    {
        projection(2, 2) = -2.0 / (f - n);
        projection(3, 2) = -(f + n) / (f - n);
        return true;
    }
    osg::Matrixd& P = projection;
    const double a = (P(3, 2) - n * P(2, 2)) / (P(3, 3) - n * P(2, 3));
    const double b = (P(3, 2) - f * P(2, 2)) / (P(3, 3) - f * P(2, 3));
    const double ratio = std::fabs(2.0 / (a - b));
    const double centre = -(a + b) / 2.0;
    osg::Matrixd fit;
    fit(2, 2) = ratio;
    fit(3, 2) = centre * ratio;
    P.postMult(fit);
    return true;
}

AutoClipCollectOccludersVisitor::AutoClipCollectOccludersVisitor()
{
    setCullingMode(getCullingMode() & ~(NEAR_PLANE_CULLING | FAR_PLANE_CULLING));
}

AutoClipCollectOccludersVisitor::~AutoClipCollectOccludersVisitor() = default;

void AutoClipCollectOccludersVisitor::inheritCullSettings(const osg::CullSettings& settings,
                                                          unsigned int inheritanceMask)
{
    autoClipFar = 0.0;
    auto* sceneView = dynamic_cast<const osgUtil::SceneView*>(&settings);
    if (getComputeNearFarMode() != DO_NOT_COMPUTE_NEAR_FAR && sceneView && sceneView->getCamera())
    {
        const osg::BoundingSphere& bound = sceneView->getCamera()->getBound();
        const osg::Vec3f translation = sceneView->getViewMatrix().getTrans();
        const osg::Vec3f centre = bound.center();
        autoClipFar = (translation + centre).length() + bound.radius();
    }
    osg::CollectOccludersVisitor::inheritCullSettings(settings, inheritanceMask);
}

void AutoClipCollectOccludersVisitor::apply(osg::OccluderNode& node)
{
    if (getComputeNearFarMode() == DO_NOT_COMPUTE_NEAR_FAR || autoClipFar <= 0.0 || getProjectionStack().empty())
    {
        osg::CollectOccludersVisitor::apply(node);
        return;
    }
    osg::ref_ptr<osg::RefMatrix> saved = getProjectionStack().back();
    osg::ref_ptr<osg::RefMatrix> clamped = new osg::RefMatrix(*saved);
    double n = kOccluderNear, f = autoClipFar;
    clampProjectionNearFar(*clamped, n, f);
    getProjectionStack().back() = clamped;
    osg::CollectOccludersVisitor::apply(node);
    getProjectionStack().back() = saved;
}

} // namespace quvosg
