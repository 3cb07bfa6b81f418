#include "render/quvosg/DisableComputeNearFarCallback.h"

#include "render/quvosg/CullVisitorAccess.h"

#include <cfloat>

namespace quvosg {

namespace {

using Access = detail::CullVisitorAccess;

// What the enclosing cull had computed, kept while the subgraph is culled.
struct SavedNearFar
{
    osg::CullSettings::ComputeNearFarMode mode;
    unsigned int inheritanceMask;
    osgUtil::CullVisitor::value_type zNear;
    osgUtil::CullVisitor::value_type zFar;
    Access::NearFarCandidates candidates;
};

void isolate(osgUtil::CullVisitor& cullVisitor, SavedNearFar& saved)
{
    saved.mode = cullVisitor.getComputeNearFarMode();
    // The library's setter also drops the visitor's inheritance of this
    // setting; the mask is put back with the mode.
    saved.inheritanceMask = cullVisitor.getInheritanceMask();
    if (saved.mode == osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR)
        cullVisitor.setComputeNearFarMode(osg::CullSettings::COMPUTE_NEAR_FAR_USING_BOUNDING_VOLUMES);
    saved.zNear = cullVisitor.getCalculatedNearPlane();
    saved.zFar = cullVisitor.getCalculatedFarPlane();
    Access::swapCandidates(cullVisitor, saved.candidates);
    cullVisitor.setCalculatedNearPlane(FLT_MAX);
    cullVisitor.setCalculatedFarPlane(-FLT_MAX);
}

void restore(osgUtil::CullVisitor& cullVisitor, SavedNearFar& saved)
{
    cullVisitor.setCalculatedNearPlane(saved.zNear);
    cullVisitor.setCalculatedFarPlane(saved.zFar);
    Access::swapCandidates(cullVisitor, saved.candidates);
    cullVisitor.setComputeNearFarMode(saved.mode);
    cullVisitor.setInheritanceMask(saved.inheritanceMask);
}

} // namespace

void DisableComputeNearFarCallback::operator()(osg::Node* node, osg::NodeVisitor* visitor)
{
    osgUtil::CullVisitor* cullVisitor = visitor ? visitor->asCullVisitor() : nullptr;
    if (!cullVisitor)
    {
        traverse(node, visitor);
        return;
    }
    SavedNearFar saved;
    isolate(*cullVisitor, saved);
    cullVisitor->pushProjectionMatrix(Access::reuseMatrix(*cullVisitor, *cullVisitor->getProjectionMatrix()));
    traverse(node, visitor);
    cullVisitor->popProjectionMatrix();
    restore(*cullVisitor, saved);
}

} // namespace quvosg
