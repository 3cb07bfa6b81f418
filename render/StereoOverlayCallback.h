#pragma once
// StereoOverlayCallback: the eye projections of a window whose eye frusta
// overlap only partly. Both eyes share the window's field of view, aspect
// and planes; each eye's frustum is shifted sideways so that only the given
// fraction of it overlaps the other's (1 the whole, 0 none). The projection
// handed in is not used, and the eye views are the scene view's defaults:
// while this callback is installed the window's explicit eye projections,
// view offsets, camera linkables, eye-shift vector, crop and eye swap have
// no effect on the eye matrices.

#include <osg/Matrixd>
#include <osgUtil/SceneView>

class StereoOverlayCallback : public osgUtil::SceneView::ComputeStereoMatricesCallback
{
public:
    // Not owned, as for the frustum callback.
    explicit StereoOverlayCallback(osgUtil::SceneView* sceneView) : _sceneView(sceneView) {}

    // New values (fov in degrees); both projections are computed again on
    // their next use.
    void set(double overlap, double fov, double aspect, double nearClip, double farClip);

    // t = tan(fov / 2) * near, w = t * aspect, s = (1 - overlap) * w: the left
    // frustum spans x (-w - s, w - s), the right (s - w, w + s), y (-t, t).
    osg::Matrixd computeLeftEyeProjection(const osg::Matrixd& projection) const override;
    osg::Matrixd computeLeftEyeView(const osg::Matrixd& view) const override;
    osg::Matrixd computeRightEyeProjection(const osg::Matrixd& projection) const override;
    osg::Matrixd computeRightEyeView(const osg::Matrixd& view) const override;

protected:
    ~StereoOverlayCallback() override = default;

private:
    const osg::Matrixd& projection(bool left) const;

    double _overlap = 1.0;
    double _fov = 0.0;
    double _aspect = 1.0;
    double _near = 0.1;
    double _far = 100000.0;
    // Cached until the values change.
    mutable osg::Matrixd _left;
    mutable osg::Matrixd _right;
    mutable bool _leftDirty = true;
    mutable bool _rightDirty = true;
    osgUtil::SceneView* _sceneView;
};
