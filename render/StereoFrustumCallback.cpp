#include "render/StereoFrustumCallback.h"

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
    return left ? sceneView->computeLeftEyeViewImplementation(view)
                : sceneView->computeRightEyeViewImplementation(view);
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
