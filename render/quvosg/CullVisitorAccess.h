#pragma once
// Reaches the protected parts of the library's cull visitor that the cull
// callbacks save, restore or reuse. A pointer to a member, taken inside a
// derived class, may be applied to any cull visitor.

#include <osgUtil/CullVisitor>

#include <vector>

namespace quvosg {
namespace detail {

class CullVisitorAccess : public osgUtil::CullVisitor
{
public:
    // The near- and far-plane candidates a cull visitor collects for its
    // deferred near-plane computation.
    struct NearFarCandidates
    {
        DistanceMatrixDrawableMap nearPlanes;
        DistanceMatrixDrawableMap farPlanes;
    };

    // Exchanges the visitor's candidates with those held in `candidates`.
    static void swapCandidates(osgUtil::CullVisitor& visitor, NearFarCandidates& candidates)
    {
        (visitor.*(&CullVisitorAccess::_nearPlaneCandidateMap)).swap(candidates.nearPlanes);
        (visitor.*(&CullVisitorAccess::_farPlaneCandidateMap)).swap(candidates.farPlanes);
    }

    // The stack of render bins the visitor left to enter state sets with bin details.
    static std::vector<osgUtil::RenderBin*>& renderBinStack(osgUtil::CullVisitor& visitor)
    {
        return visitor.*(&CullVisitorAccess::_renderBinStack);
    }

    // How many enclosing state sets override render-bin details.
    static unsigned int enclosingOverrideRenderBinDetails(osgUtil::CullVisitor& visitor)
    {
        return visitor.*(&CullVisitorAccess::_numberOfEncloseOverrideRenderBinDetails);
    }

    // A matrix from the visitor's per-frame pool, holding `value`.
    static osg::RefMatrix* reuseMatrix(osg::CullStack& stack, const osg::Matrix& value)
    {
        return (stack.*(&CullVisitorAccess::createOrReuseMatrix))(value);
    }
};

} // namespace detail
} // namespace quvosg
