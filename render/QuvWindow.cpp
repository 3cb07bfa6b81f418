#include "render/QuvWindow.h"

#include "core/FloatToInt.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "gui/QuvGUICanvas.h"
#include "render/QuvRenderNode.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "render/QuvWindowPrivate.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/MonoView.h"
#include "scene/MaskOperation.h"
#include "scene/QuvLight.h"

#include <osg/Notify>
#include <osgUtil/CullVisitor>

#include <cmath>
#include <string>

namespace {

// Cull-settings bits the window owns: main, left and right cull masks, the
// near/far computation and the culling mode.
const unsigned kOwnCullSettings = 0x1c03;

// Saturated, and 0 for NaN: placements come from scripts.
int roundHalfAway(double v) { return quv::truncateToInt(v >= 0.0 ? std::floor(v + 0.5) : std::ceil(v - 0.5)); }

QuvOptions& options() { return *QuvGlobalState::get().options; }

// The flag of a switch after value 0 (off), -1 (toggle) or another value (on).
bool switched(bool old, int value) { return value == -1 ? !old : value != 0; }

// Mode 1 keeps whole pixels and leaves the fractions as they were (and the
// reverse), so switching the mode back restores the earlier placement.
void storePlacement(int (&pixels)[2], float (&fraction)[2], int& storedMode, float a, float b, int mode)
{
    if (mode == 1)
    {
        pixels[0] = roundHalfAway(a);
        pixels[1] = roundHalfAway(b);
    }
    else
    {
        fraction[0] = a;
        fraction[1] = b;
    }
    storedMode = mode;
}

} // namespace

QuvWindow::QuvWindow(QuvView* view, QuvViewer* viewer) : _p(new QuvWindowPrivate(this))
{
    QuvWindowPrivate& p = *_p;
    p.sceneView = new quvosg::SceneView;
    quvosg::SceneView& sv = *p.sceneView;
    sv.setCullMask(8);
    sv.setCullMaskLeft(8);
    sv.setCullMaskRight(16);
    if (viewer)
    {
        p.renderSurface = viewer->getRenderSurface();
        sv.setFrameStamp(viewer->getFrameStamp());
        sv.setState(viewer->getState());
        sv.setGlobalStateSet(viewer->getGlobalStateSet());
        p.databasePager = viewer->getDatabasePager();
        sv.getCullVisitor()->setDatabaseRequestHandler(p.databasePager.get());
        sv.getCullVisitor()->setImageRequestHandler(viewer->getImagePager());
    }
    sv.setInheritanceMask(sv.getInheritanceMask() & ~kOwnCullSettings);
    p.frustumCallback = new StereoFrustumCallback(&sv);
    sv.setComputeStereoMatricesCallback(p.frustumCallback.get());

    p.root = new WindowRoot(this);
    p.root->setName("QuvWindow_Root");
    p.root->setCullingActive(false);
    p.root->setCullCallback(new quvosg::GlobalAttributesCullCallback(3));
    sv.setSceneData(p.root.get());
    sv.getCamera()->setName("QuvWindow_SceneView");

    p.sceneGroup = new osg::Group;
    p.sceneGroup->setName("QuvWindow_Scene");
    p.sceneGroup->setCullingActive(false);

    if (QuvGlobalState::get().rotatedDisplay)
        UpdateSizeInternal();
    SetView(view);
    Reset();
}

QuvWindow::~QuvWindow()
{
    if (osg::isNotifyEnabled(osg::DEBUG_INFO))
        osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvWindow" << std::endl;
    QuvWindowPrivate& p = *_p;
    for (auto& entry : p.linkables)
        entry.second->setWindow(nullptr);
    p.sceneView->setComputeStereoMatricesCallback(nullptr);
    p.frustumCallback = nullptr;
    p.overlayCallback = nullptr;
    if (p.view.valid())
    {
        p.view->removeNotifyHandler(&p);
        if (QuvLight* light = p.view->GetHeadLight())
            if (osg::LightSource* source = light->getLightSource())
                p.sceneGroup->removeChild(source);
    }
    p.root->clearWindow();
}

void QuvWindow::SetID(int id)
{
    quv::Object::SetID(id);
    QuvWindowPrivate& p = *_p;
    if (p.windowData.valid())
        return;
    p.windowData = new QuvWindowData(GetID());
    osgUtil::SceneView& sv = *p.sceneView;
    sv.setUserData(p.windowData.get());
    sv.getCullVisitor()->setUserData(p.windowData.get());
    sv.getCamera()->setUserData(p.windowData.get());
    p.root->setUserData(p.windowData.get());
    const std::string name = GetID() == 0 ? std::string("MainWindow") : "Window" + std::to_string(GetID());
    sv.setName(name);
    sv.getCamera()->setName(name);
}

void QuvWindow::Reset()
{
    QuvWindowPrivate& p = *_p;
    p.visible = p.overlayVisible = p.worldNodeVisible = p.screenVisible = p.sceneVisible = true;
    SetPosition(0.8f, 1.0f, 0);
    SetSize(0.2f, 0.2f, 0);
    p.frustumCallback->leftProjectionSet = false;
    p.frustumCallback->rightProjectionSet = false;
    float pair[2] = {0.0f, 0.0f};
    if (options().getFloats("quv.fov", pair, 2))
        SetFOV(pair[0], pair[1]);
    else
        SetFOV(40.0, -1.0);
    if (options().getFloats("quv.clip", pair, 2))
        SetClip(pair[0], pair[1], 3);
    else
        SetClip(-1.0, -1.0, 3);
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    if (options().getFloats("quv.clearcolor", rgb, 3))
        SetClearColor(rgb[0], rgb[1], rgb[2], 1.0f);
    else
        SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    SetClearMask(options().getInt("quv.clearMask", 16640), 0);
    SetStereoIPD(options().getFloat("quv.ipd", 0.06f));
    SetStereoOverlap(options().getFloat("quv.overlap", 1.0f));
    SetScreenDistance(options().getFloat("quv.screenDistance", 1.0f));
    SetFusionDistance(1.0f, 1);
    SetStereoOffsetHUD(options().getFloat("quv.stereoOffsetHUD", 0.0f));
    SetStereoMode(0);
    const osg::Matrixf identity;
    SetViewOffset(identity.ptr(), 3, 0);
}

// ---- Viewport -------------------------------------------------------------------

void QuvWindow::SetPosition(float x, float y, int mode)
{
    QuvWindowPrivate& p = *_p;
    storePlacement(p.positionPixels, p.positionFraction, p.positionMode, x, y, mode);
    UpdateSizeInternal();
}

void QuvWindow::GetPosition(float* out2, int mode) const
{
    const QuvWindowPrivate& p = *_p;
    for (int i = 0; i < 2; ++i)
        out2[i] = mode == 1 ? static_cast<float>(p.positionPixels[i]) : p.positionFraction[i];
}

void QuvWindow::SetSize(float width, float height, int mode)
{
    QuvWindowPrivate& p = *_p;
    storePlacement(p.sizePixels, p.sizeFraction, p.sizeMode, width, height, mode);
    UpdateSizeInternal();
}

void QuvWindow::GetSize(float* out2, int mode) const
{
    const QuvWindowPrivate& p = *_p;
    for (int i = 0; i < 2; ++i)
    {
        if (mode == 1)
            out2[i] = static_cast<float>(p.sizePixels[i]);
        else if (mode == 3)
            out2[i] = static_cast<float>(p.eyeViewportPixels[i]);
        else
            out2[i] = p.sizeFraction[i];
    }
}

void QuvWindow::UpdateSize() { UpdateSizeInternal(); }

void QuvWindow::RotateOrtho() { UpdateSizeInternal(); }

namespace {

// Pixels from fractions or fractions from pixels, whichever the mode did not give.
void resolve(int mode, int* pixels, float* fractions, const int native[2])
{
    for (int i = 0; i < 2; ++i)
    {
        if (mode == 1)
            fractions[i] = static_cast<float>(pixels[i]) / static_cast<float>(native[i]);
        else
            pixels[i] = roundHalfAway(static_cast<double>(native[i]) * static_cast<double>(fractions[i]));
    }
}

} // namespace

void QuvWindow::UpdateSizeInternal()
{
    QuvWindowPrivate& p = *_p;
    int native[2] = {-1, -1};
    if (p.renderSurface.valid())
    {
        p.renderSurface->getWindowSize(native[0], native[1]);
        int screen[2] = {-1, -1};
        p.renderSurface->getScreenSize(screen[0], screen[1]);
        for (int i = 0; i < 2; ++i)
            if (native[i] == -1)
                native[i] = screen[i];
    }
    resolve(p.positionMode, p.positionPixels, p.positionFraction, native);
    resolve(p.sizeMode, p.sizePixels, p.sizeFraction, native);
    const int width = p.sizePixels[0];
    const int height = p.sizePixels[1];
    // A position saturated at the int range's end must not wrap below it.
    const int bottom = quv::truncateToInt(static_cast<double>(p.positionPixels[1]) - height);
    p.sceneView->setViewport(p.positionPixels[0], bottom, width, height);

    // The left eye takes the smaller half of an odd split.
    int left[2] = {width, height};
    if (p.stereoMode == 4)
        left[1] = height / 2;
    else if (p.stereoMode == 0x40)
        left[0] = width / 2;
    p.eyeViewportPixels[0] = left[0];
    p.eyeViewportPixels[1] = left[1];
    quvosg::setMonoViewportSize(p.sceneView->getCamera(), left[0], left[1]);
    for (auto& entry : p.linkables)
        entry.second->setWindowSize(static_cast<float>(left[0]), static_cast<float>(left[1]));
    if (p.overlay.valid())
        updateOverlayProjection();
    if (p.autoAspect)
        refitAspect();
    p.sceneView->setRedrawInterlacedStereoStencilMask(true);
    QuvGUICanvas::updateScreenCanvases();
    QuvRenderNode::updateBoxParents();
}

void QuvWindow::updateOverlayProjection()
{
    QuvWindowPrivate& p = *_p;
    const double t = p.stereoOffsetHUD;
    const double w1 = p.eyeViewportPixels[0];
    const double h1 = p.eyeViewportPixels[1];
    double w2 = p.sizePixels[0];
    double h2 = p.sizePixels[1];
    if (p.stereoMode == 4)
        h2 = p.sizePixels[1] - p.sizePixels[1] / 2;
    else if (p.stereoMode == 0x40)
        w2 = p.sizePixels[0] - p.sizePixels[0] / 2;
    osg::Matrixd left = osg::Matrixd::ortho2D(t, t + w1, 0.0, h1);
    osg::Matrixd right = osg::Matrixd::ortho2D(-t, w2 - t, 0.0, h2);
    if (p.overlayCropper.valid())
    {
        osg::Matrixd cropped;
        left = p.overlayCropper->crop(cropped, left);
        right = p.overlayCropper->crop(cropped, right);
    }
    if (QuvGlobalState::get().rotatedDisplay)
    {
        // About the z axis exactly, as the scenes' screen layers turn: a tilted
        // axis would lean the overlay out of the screen plane.
        const osg::Matrixd turn = osg::Matrixd::rotate(1.5707963705062866, 0.0, 0.0, 1.0);
        left = left * turn;
        right = right * turn;
        // A quarter-turned orthographic projection has no x-to-x or y-to-y
        // scale, from which the cull reads the size of a pixel: every drawable
        // would count as smaller than one and be culled.
        for (quv::HudBoxTransform* overlay : {p.overlay.get(), p.overlayRight.get()})
            overlay->setCullingMode(overlay->getCullingMode() & ~osg::CullSettings::SMALL_FEATURE_CULLING);
    }
    p.overlay->setProjectionMatrix(left);
    p.overlayRight->setProjectionMatrix(right);
    const float box[4] = {0.0f, 0.0f, static_cast<float>(w1), static_cast<float>(h1)};
    p.overlay->setBoxOffset(box);
}

void QuvWindow::SetVisible(int value, int layer)
{
    QuvWindowPrivate& p = *_p;
    switch (layer)
    {
    case -1: p.sceneVisible = switched(p.sceneVisible, value); break;
    case -3: p.screenVisible = switched(p.screenVisible, value); break;
    case -4:
        p.overlayVisible = switched(p.overlayVisible, value);
        if (p.overlay.valid())
        {
            p.overlay->setNodeMask(p.overlayVisible ? 0xFFFFFFCDu : 0u);
            p.overlayRight->setNodeMask(p.overlayVisible ? 16u : 0u);
        }
        break;
    case -5:
        p.worldNodeVisible = switched(p.worldNodeVisible, value);
        if (p.worldNode.valid())
            p.worldNode->setNodeMask(p.worldNodeVisible ? 0xFFFFFFFFu : 0u);
        break;
    default: p.visible = switched(p.visible, value); break;
    }
}

bool QuvWindow::GetVisible(int layer) const
{
    const QuvWindowPrivate& p = *_p;
    switch (layer)
    {
    case -1: return p.sceneVisible;
    case -3: return p.screenVisible;
    case -4: return p.overlayVisible;
    case -5: return p.worldNodeVisible;
    default: return p.visible;
    }
}

void QuvWindow::SetClearColor(float r, float g, float b, float a) { _p->sceneView->setClearColor(osg::Vec4(r, g, b, a)); }

void QuvWindow::GetClearColor(float* out4) const
{
    const osg::Vec4& c = _p->sceneView->getClearColor();
    for (int i = 0; i < 4; ++i)
        out4[i] = c[i];
}

void QuvWindow::SetClearMask(int mask, int op)
{
    osg::Camera* camera = _p->sceneView->getCamera();
    camera->setClearMask(applyMaskOperation(camera->getClearMask(), static_cast<unsigned>(mask), op));
}

int QuvWindow::GetClearMask() const { return static_cast<int>(_p->sceneView->getCamera()->getClearMask()); }

void QuvWindow::SetCullMask(unsigned mask, int eyes, int op)
{
    osgUtil::SceneView& sv = *_p->sceneView;
    if (eyes == 3)
        sv.setCullMask(applyMaskOperation(sv.getCullMask(), mask, op));
    if (eyes & 1)
        sv.setCullMaskLeft(applyMaskOperation(sv.getCullMaskLeft(), mask, op));
    if (eyes & 2)
        sv.setCullMaskRight(applyMaskOperation(sv.getCullMaskRight(), mask, op));
}

unsigned QuvWindow::GetCullMask(int eye) const
{
    const osgUtil::SceneView& sv = *_p->sceneView;
    switch (eye)
    {
    case 1: return sv.getCullMaskLeft();
    case 2: return sv.getCullMaskRight();
    case 3: return sv.getCullMask();
    default: return 0;
    }
}

void QuvWindow::SetComputeStats(bool on) { _p->computeStats = on; }

bool QuvWindow::GetComputeStats() const { return _p->computeStats; }

void QuvWindow::SetDefaultCanvas(int canvas) { _p->defaultCanvas = canvas; }

int QuvWindow::GetDefaultCanvas() const { return _p->defaultCanvas; }

osgUtil::SceneView* QuvWindow::GetSceneView() const { return _p->sceneView.get(); }
