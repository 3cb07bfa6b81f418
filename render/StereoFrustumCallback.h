#pragma once
// StereoFrustumCallback: a window's per-eye projection and view. Each eye has
// an optional explicit projection, a view offset, an optional camera
// linkable, and may shift along an eye-shift vector instead of the scene
// view's own eye separation; the window's scene crop narrows both eye
// projections, and swapEyes exchanges the eyes for the time of one draw.

#include "core/MatrixUtils.h"
#include "core/Linkable.h"

#include <osg/Matrixd>
#include <osg/Vec3d>
#include <osg/ref_ptr>
#include <osgUtil/SceneView>

class StereoFrustumCallback : public osgUtil::SceneView::ComputeStereoMatricesCallback
{
public:
    // Not owned: the window clears the scene view's callback before its
    // scene view goes, so the callback never outlives the use of it.
    explicit StereoFrustumCallback(osgUtil::SceneView* sceneView) : sceneView(sceneView) {}

    // The camera (world) matrix in the scene graph's frame that a camera
    // linkable gives: its position and orientation in the reference frame.
    static osg::Matrixd linkableCamera(quv::Linkable* linkable, int frame);

    // The explicit eye projection when set, else the scene view's default;
    // cropped by the cropper when there is one.
    osg::Matrixd computeLeftEyeProjection(const osg::Matrixd& projection) const override;
    // From the eye's camera linkable when set, else the given view: the
    // scene view's default eye view, or the shift along the eye-shift vector
    // when one is set; then the eye's view offset.
    osg::Matrixd computeLeftEyeView(const osg::Matrixd& view) const override;
    osg::Matrixd computeRightEyeProjection(const osg::Matrixd& projection) const override;
    osg::Matrixd computeRightEyeView(const osg::Matrixd& view) const override;

    osgUtil::SceneView* sceneView;
    bool swapEyes = false;
    bool leftProjectionSet = false;
    bool rightProjectionSet = false;
    bool ipdVectorSet = false;
    int leftOffsetOrder = 0;
    int rightOffsetOrder = 0;
    int ipdVectorOrder = 0;
    osg::Vec3d ipdVector; // unit direction of the left eye's shift (scene-graph frame)
    osg::Matrixd leftProjection;
    osg::Matrixd leftOffset;
    osg::Matrixd leftOffsetInverse;
    osg::Matrixd rightProjection;
    osg::Matrixd rightOffset;
    osg::Matrixd rightOffsetInverse;
    int leftLinkableFrame = 0;
    osg::ref_ptr<quv::Linkable> leftLinkable;
    int rightLinkableFrame = 0;
    osg::ref_ptr<quv::Linkable> rightLinkable;
    osg::ref_ptr<MatrixUtils::ProjectionCropper> cropper;

protected:
    ~StereoFrustumCallback() override = default;

private:
    osg::Matrixd eyeProjection(const osg::Matrixd& projection, bool left) const;
    osg::Matrixd eyeView(const osg::Matrixd& view, bool left) const;
};
