#pragma once
// StereoFrustumCallback: a window's per-eye projection and view. It stores
// the window's explicit eye projections, eye view offsets, eye view linkables,
// the eye-shift vector and the scene crop.
// Stand-in: stereo drawing is not built yet; only explicit projections and the crop act, views are the scene view's defaults.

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

    // The explicit eye projection when set, else the scene view's default;
    // cropped by the cropper when there is one.
    osg::Matrixd computeLeftEyeProjection(const osg::Matrixd& projection) const override;
    // The scene view's default eye view.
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
    osg::Vec3d ipdVector;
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
