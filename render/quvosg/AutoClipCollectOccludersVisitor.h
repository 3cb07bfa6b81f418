#pragma once
// quvosg::AutoClipCollectOccludersVisitor: the occluder collector of every
// quvosg::SceneView. Occluders are evaluated against a projection whose far
// plane lies just behind the scene (and whose near plane is 0.1), so that an
// occluder far beyond the scene still clips what is in front of it.
// quvosg::clampProjectionNearFar is the cull visitor's projection clamp,
// usable on its own.

#include <osg/CollectOccludersVisitor>
#include <osg/Matrixd>

namespace quvosg {

// Fits the projection's near and far planes to n and f as the library's cull
// visitor does (epsilon 1e-6). When f < n - 1e-6 nothing changes and the
// result is false; when f and n are closer than 1e-6 both move 1e-6 apart
// around their middle (written back to n and f). True otherwise.
bool clampProjectionNearFar(osg::Matrixd& projection, double& n, double& f);

class AutoClipCollectOccludersVisitor : public osg::CollectOccludersVisitor
{
public:
    // Removes near- and far-plane culling from the culling mode (and so from
    // what the visitor inherits).
    AutoClipCollectOccludersVisitor();

    // Evaluates the occluder with the clamped projection while near/far
    // computation is on and autoClipFar is set; otherwise as the library does.
    void apply(osg::OccluderNode& node) override;
    using osg::CollectOccludersVisitor::apply;

    // Recomputes autoClipFar from a scene view's camera bound and view matrix
    // (0 for other settings or with near/far computation off), then inherits.
    void inheritCullSettings(const osg::CullSettings& settings, unsigned int inheritanceMask) override;
    using osg::CollectOccludersVisitor::inheritCullSettings;

    // Distance from the eye to the far side of the scene's bounding sphere; 0 when unknown.
    double autoClipFar = 0.0;

protected:
    ~AutoClipCollectOccludersVisitor() override;
};

} // namespace quvosg
