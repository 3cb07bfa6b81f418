#include "render/StereoFrustumCallback.h"

#include <osg/Matrixf>

osg::Matrixd StereoFrustumCallback::linkableCamera(quv::Linkable* linkable, int frame)
{
    osg::Matrixf m;
    MatrixUtils::getLinkableMatrix(linkable, m.ptr(), 3, frame);
    osg::Matrixd camera(m);
    MatrixUtils::flipHandedness(camera);
    return camera;
}

osg::Matrixd StereoFrustumCallback::eyeProjection(const osg::Matrixd& projection, bool left) const
{
    osg::Matrixd result;
    if (left)
        result = leftProjectionSet ? leftProjection : sceneView->computeLeftEyeProjectionImplementation(projection);
    else
        result = rightProjectionSet ? rightProjection : sceneView->computeRightEyeProjectionImplementation(projection);
    if (cropper.valid())
    {
        osg::Matrixd cropped;
        return cropper->crop(cropped, result);
    }
    return result;
}

osg::Matrixd StereoFrustumCallback::eyeView(const osg::Matrixd& view, bool left) const
{
    quv::Linkable* linkable = left ? leftLinkable.get() : rightLinkable.get();
    const osg::Matrixd v =
        linkable ? osg::Matrixd::inverse(linkableCamera(linkable, left ? leftLinkableFrame : rightLinkableFrame))
                 : view;
    osg::Matrixd result = left ? sceneView->computeLeftEyeViewImplementation(v)
                               : sceneView->computeRightEyeViewImplementation(v);
    if (ipdVectorSet)
    {
        // The scene view's separation, along the vector instead of the eye's x axis.
        const float separation = static_cast<float>((result.getTrans() - v.getTrans()).length());
        osg::Vec3d shift = ipdVector * separation;
        if (ipdVectorOrder != 0)
        {
            osg::Matrixd rotation = v;
            rotation.setTrans(0.0, 0.0, 0.0);
            shift = rotation.preMult(shift);
        }
        result = v;
        result.setTrans(left ? v.getTrans() + shift : v.getTrans() - shift);
    }
    const int order = left ? leftOffsetOrder : rightOffsetOrder;
    const osg::Matrixd& offsetInverse = left ? leftOffsetInverse : rightOffsetInverse;
    return order != 0 ? offsetInverse * result : result * offsetInverse;
}

osg::Matrixd StereoFrustumCallback::computeLeftEyeProjection(const osg::Matrixd& projection) const
{
    return eyeProjection(projection, !swapEyes);
}

osg::Matrixd StereoFrustumCallback::computeLeftEyeView(const osg::Matrixd& view) const
{
    return eyeView(view, !swapEyes);
}

osg::Matrixd StereoFrustumCallback::computeRightEyeProjection(const osg::Matrixd& projection) const
{
    return eyeProjection(projection, swapEyes);
}

osg::Matrixd StereoFrustumCallback::computeRightEyeView(const osg::Matrixd& view) const
{
    return eyeView(view, swapEyes);
}
