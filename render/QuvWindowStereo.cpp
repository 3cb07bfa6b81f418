// The window's stereo settings: the flags mapped onto its own display
// settings, the eye separation and its direction, screen and fusion distance,
// the eye overlap, eye swapping and the overlay shift.
// Stand-in: stereo drawing is not built yet; the overlap is only clamped and stored, without an overlay callback.

#include "render/QuvWindow.h"

#include "render/QuvWindowPrivate.h"

#include <osg/DisplaySettings>

#include <algorithm>

namespace {

struct StereoFlag
{
    int flag;
    osg::DisplaySettings::StereoMode mode;
};

// In the order the flags are tried: the first present wins.
const StereoFlag kStereoFlags[] = {
    {0x40, osg::DisplaySettings::HORIZONTAL_SPLIT},        {0x4, osg::DisplaySettings::VERTICAL_SPLIT},
    {0x8, osg::DisplaySettings::ANAGLYPHIC},               {0x2000, osg::DisplaySettings::QUAD_BUFFER},
    {0x8000, osg::DisplaySettings::VERTICAL_INTERLACE},    {0x2, osg::DisplaySettings::HORIZONTAL_INTERLACE},
    {0x1, osg::DisplaySettings::CHECKERBOARD},             {0x10000, osg::DisplaySettings::HORIZONTAL_INTERLACE},
    {0x20000, osg::DisplaySettings::RIGHT_EYE},            {0x40000, osg::DisplaySettings::LEFT_EYE}};

const int kHeadMounted = 0x80000;
const int kWholeWindowAspect = 0x100000;

} // namespace

void QuvWindow::SetStereoMode(int flags)
{
    QuvWindowPrivate& p = *_p;
    osg::DisplaySettings& ds = *p.sceneView->getDisplaySettings();
    ds.setDisplayType((flags & kHeadMounted) ? osg::DisplaySettings::HEAD_MOUNTED_DISPLAY
                                             : osg::DisplaySettings::MONITOR);
    p.aspectPerEye = (flags & kWholeWindowAspect) == 0;
    const StereoFlag* chosen = nullptr;
    for (const StereoFlag& entry : kStereoFlags)
        if (flags & entry.flag)
        {
            chosen = &entry;
            break;
        }
    if (chosen)
    {
        ds.setStereoMode(chosen->mode);
        if (chosen->flag == 0x40)
        {
            ds.setSplitStereoHorizontalEyeMapping(osg::DisplaySettings::LEFT_EYE_LEFT_VIEWPORT);
            ds.setSplitStereoHorizontalSeparation(0);
            ds.setSplitStereoAutoAdjustAspectRatio(false);
        }
        else if (chosen->flag == 0x4)
        {
            ds.setSplitStereoVerticalEyeMapping(osg::DisplaySettings::LEFT_EYE_TOP_VIEWPORT);
            ds.setSplitStereoVerticalSeparation(0);
            ds.setSplitStereoAutoAdjustAspectRatio(false);
        }
        ds.setStereo(true);
        p.stereoMode = chosen->flag;
    }
    else
    {
        ds.setStereo(false);
        ds.setDisplayType(osg::DisplaySettings::MONITOR);
        p.stereoMode = 0;
    }
    p.sceneView->setRedrawInterlacedStereoStencilMask(true);
    UpdateSizeInternal();
}

int QuvWindow::GetStereoMode() const
{
    const QuvWindowPrivate& p = *_p;
    int flags = p.stereoMode;
    if (p.sceneView->getDisplaySettings()->getDisplayType() == osg::DisplaySettings::HEAD_MOUNTED_DISPLAY)
        flags |= kHeadMounted;
    if (!p.aspectPerEye)
        flags |= kWholeWindowAspect;
    return flags;
}

void QuvWindow::SetStereoSwap(int value) { _p->stereoSwap = value == -1 ? !_p->stereoSwap : value != 0; }

int QuvWindow::GetStereoSwap() const { return _p->stereoSwap ? 1 : 0; }

void QuvWindow::SetStereoIPD(float ipd) { _p->sceneView->getDisplaySettings()->setEyeSeparation(ipd); }

float QuvWindow::GetStereoIPD() const { return _p->sceneView->getDisplaySettings()->getEyeSeparation(); }

void QuvWindow::SetStereoIPDVector(const float* xyz, int order)
{
    StereoFrustumCallback& cb = *_p->frustumCallback;
    if (!xyz)
    {
        cb.ipdVectorSet = false;
        return;
    }
    osg::Vec3d v(xyz[0], xyz[1], -xyz[2]);
    if (v.length() > 0.0)
        v.normalize();
    cb.ipdVector = v;
    cb.ipdVectorOrder = order;
    cb.ipdVectorSet = true;
}

bool QuvWindow::GetStereoIPDVector(float* out3) const
{
    const StereoFrustumCallback& cb = *_p->frustumCallback;
    out3[0] = static_cast<float>(cb.ipdVector.x());
    out3[1] = static_cast<float>(cb.ipdVector.y());
    out3[2] = static_cast<float>(-cb.ipdVector.z());
    return cb.ipdVectorSet;
}

int QuvWindow::GetStereoIPDVectorMultOrder() const { return _p->frustumCallback->ipdVectorOrder; }

void QuvWindow::SetScreenDistance(float distance) { _p->sceneView->getDisplaySettings()->setScreenDistance(distance); }

float QuvWindow::GetScreenDistance() const { return _p->sceneView->getDisplaySettings()->getScreenDistance(); }

void QuvWindow::SetFusionDistance(float value, int mode)
{
    _p->sceneView->setFusionDistance(mode == 0 ? osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE
                                               : osgUtil::SceneView::PROPORTIONAL_TO_SCREEN_DISTANCE,
                                     value);
}

float QuvWindow::GetFusionDistance() const { return _p->sceneView->getFusionDistanceValue(); }

int QuvWindow::GetFusionDistanceMode() const
{
    return _p->sceneView->getFusionDistanceMode() == osgUtil::SceneView::USE_FUSION_DISTANCE_VALUE ? 0 : 1;
}

void QuvWindow::SetStereoOverlap(double overlap) { _p->stereoOverlap = std::min(1.0, std::max(0.0, overlap)); }

void QuvWindow::SetStereoOffsetHUD(float pixels) { _p->stereoOffsetHUD = pixels; }

float QuvWindow::GetStereoOffsetHUD() const { return _p->stereoOffsetHUD; }
