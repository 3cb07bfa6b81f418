// The window's stereo settings: the flags mapped onto its own display
// settings, the eye separation and its direction, screen and fusion distance,
// the eye overlap, eye swapping and the overlay shift.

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

void QuvWindow::SetStereoOverlap(double overlap)
{
    QuvWindowPrivate& p = *_p;
    p.stereoOverlap = std::min(1.0, std::max(0.0, overlap));
    osgUtil::SceneView& sv = *p.sceneView;
    if (p.stereoOverlap == 1.0)
    {
        if (p.overlayCallback.valid() && sv.getComputeStereoMatricesCallback() == p.overlayCallback.get())
            sv.setComputeStereoMatricesCallback(p.frustumCallback.get());
        p.overlayCallback = nullptr;
        return;
    }
    if (!p.overlayCallback.valid())
        p.overlayCallback = new StereoOverlayCallback(&sv);
    sv.setComputeStereoMatricesCallback(p.overlayCallback.get());
    // Automatic clipping has no planes yet: the overlap frusta take fixed ones.
    const bool automatic = p.nearClip < 0.0 || p.farClip < 0.0;
    p.overlayCallback->set(p.stereoOverlap, p.fov, p.aspect, automatic ? static_cast<double>(0.1f) : p.nearClip,
                           automatic ? 100000.0 : p.farClip);
}

void QuvWindow::SetStereoOffsetHUD(float pixels) { _p->stereoOffsetHUD = pixels; }

float QuvWindow::GetStereoOffsetHUD() const { return _p->stereoOffsetHUD; }
