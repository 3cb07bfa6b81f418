// The window's per-frame update and draw, the replaceable cull-and-draw, the
// statistics it gathers and the GL-object preload and flush.

#include "render/QuvWindow.h"

#include "core/Clock.h"
#include "core/QuvGlobalState.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "render/QuvWindowPrivate.h"
#include "render/quvosg/MonoView.h"
#include "scene/ThreadStates.h"

#include <osgUtil/CullVisitor>
#include <osgUtil/GLObjectsVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

namespace {

// Hidden or inactive windows are neither updated, drawn nor counted.
bool drawn(const QuvWindowPrivate& p, const QuvWindow& window) { return p.visible && window.GetObjectActive(); }

// Exchanges the eyes for the time of one cull and draw; restores them on
// every way out, a throwing cull included.
class EyeSwap
{
public:
    EyeSwap(QuvWindowPrivate& p) : _p(p), _active(p.stereoSwap && p.stereoMode != 0)
    {
        if (!_active)
            return;
        p.frustumCallback->swapEyes = true;
        exchangeCullMasks();
    }
    ~EyeSwap()
    {
        if (!_active)
            return;
        _p.frustumCallback->swapEyes = false;
        exchangeCullMasks();
    }
    EyeSwap(const EyeSwap&) = delete;
    EyeSwap& operator=(const EyeSwap&) = delete;

private:
    void exchangeCullMasks()
    {
        osgUtil::SceneView& sv = *_p.sceneView;
        const osg::Node::NodeMask left = sv.getCullMaskLeft();
        sv.setCullMaskLeft(sv.getCullMaskRight());
        sv.setCullMaskRight(left);
    }

    QuvWindowPrivate& _p;
    const bool _active;
};

// Quad-buffer stereo on a visual without left and right back buffers: the
// window keeps its flag but culls and draws mono for the time of one draw,
// since drawing into a missing back buffer shows nothing at all.
class QuadBufferFallback
{
public:
    explicit QuadBufferFallback(QuvWindowPrivate& p)
        : _settings(p.sceneView->getDisplaySettings()),
          _active(p.stereoMode == 0x2000 && !QuvViewer::hasQuadBuffer(p.renderSurface.get()))
    {
        if (!_active)
            return;
        QuvViewer::warnNoQuadBuffer();
        _settings->setStereo(false);
    }
    ~QuadBufferFallback()
    {
        if (_active)
            _settings->setStereo(true);
    }
    QuadBufferFallback(const QuadBufferFallback&) = delete;
    QuadBufferFallback& operator=(const QuadBufferFallback&) = delete;

    // Whether the window draws mono this time.
    bool active() const { return _active; }

private:
    osg::DisplaySettings* _settings;
    const bool _active;
};

// Every cull visitor the scene view has (main, left, right).
template <class F>
void forEachCullVisitor(osgUtil::SceneView& sv, F&& f)
{
    for (osgUtil::CullVisitor* cv : {sv.getCullVisitor(), sv.getCullVisitorLeft(), sv.getCullVisitorRight()})
        if (cv)
            f(*cv);
}

} // namespace

void QuvWindow::Update(osg::NodeVisitor& visitor)
{
    QuvWindowPrivate& p = *_p;
    if (!drawn(p, *this))
        return;
    if (p.overlay.valid() && p.overlayVisible)
        p.overlay->accept(visitor);
    if (p.worldNode.valid())
        p.worldNode->accept(visitor);
    for (QuvScene* scene : shownScenes())
        if (scene)
            scene->Update(visitor);
}

void QuvWindow::Draw()
{
    QuvWindowPrivate& p = *_p;
    if (!drawn(p, *this))
        return;
    osgUtil::SceneView& sv = *p.sceneView;
    if (sv.getFrameStamp() && sv.getFrameStamp()->getFrameNumber() < 3)
        sv.setRedrawInterlacedStereoStencilMask(true);
    const QuadBufferFallback fallback(p);
    const bool mono = p.stereoMode == 0 || fallback.active();
    osg::Matrixd projection = p.projection;
    if (mono && p.sceneCropper.valid())
        p.sceneCropper->crop(projection, p.projection);
    const osg::Matrixd view = osg::Matrixd::inverse(cameraMatrix());
    sv.setViewMatrix(mono ? osg::Matrixd::inverse(cameraMatrixWithOffset()) : view);
    quvosg::setMonoViewMatrix(&sv, view);
    if (QuvGlobalState::get().rotatedDisplay)
        projection = projection * osg::Matrixd::rotate(1.5707963705062866, 0.0, 0.0, 1.0);
    sv.setProjectionMatrix(projection);

    for (QuvScene* scene : shownScenes())
        if (scene)
        {
            scene->Visible(p.screenVisible ? 1 : 0, -3, false);
            scene->Visible(p.sceneVisible ? 1 : 0, -1, false);
        }
    pointRenderNodesAtWorld();

    if (p.computeStats)
    {
        if (!p.gpuTimerTried)
        {
            p.gpuTimerTried = true;
            p.gpuTimer = QuvGPUTimer::create(sv.getState());
        }
        p.cullTime = p.drawTime = p.gpuTime = 0.0;
        p.statistics.reset();
    }
    if (p.drawCallback.valid())
        p.drawCallback->draw(this);
    else
        DrawImplementation();
}

void QuvWindow::DrawImplementation()
{
    QuvWindowPrivate& p = *_p;
    osgUtil::SceneView& sv = *p.sceneView;
    EyeSwap swap(p);
    if (!p.computeStats)
    {
        sv.cull();
        sv.draw();
        return;
    }
    double start = quv::getTime();
    sv.cull();
    p.cullTime += quv::getTime() - start;
    sv.getStats(p.statistics);
    if (p.gpuTimer.valid())
        p.gpuTimer->begin(sv.getFrameStamp() ? sv.getFrameStamp()->getFrameNumber() : 0);
    start = quv::getTime();
    sv.draw();
    p.drawTime += quv::getTime() - start;
    if (p.gpuTimer.valid())
        p.gpuTimer->end();
}

void QuvWindow::setDrawCallback(Callback* callback)
{
    if (_p->drawCallback.get() != callback)
        _p->drawCallback = callback;
}

QuvWindow::Callback* QuvWindow::getDrawCallback() const { return _p->drawCallback.get(); }

bool QuvWindow::GetStats(Stats& out) const
{
    out = Stats();
    const QuvWindowPrivate& p = *_p;
    if (!drawn(p, *this))
        return false;
    for (const auto& entry : p.statistics.getPrimitiveCountMap())
        out.primitives += static_cast<int>(entry.second);
    out.drawables = p.statistics.numDrawables;
    out.cullTime = p.cullTime;
    out.drawTime = p.drawTime;
    out.gpuTime = p.gpuTime;
    return true;
}

void QuvWindow::UpdateGPUStats()
{
    QuvWindowPrivate& p = *_p;
    if (!drawn(p, *this) || !p.computeStats)
        return;
    p.gpuTime = p.gpuTimer.valid() ? p.gpuTimer->collect() : 0.0;
}

void QuvWindow::PreloadObjects()
{
    osgUtil::SceneView& sv = *_p->sceneView;
    sv.init();
    osgUtil::GLObjectsVisitor compile(osgUtil::GLObjectsVisitor::COMPILE_DISPLAY_LISTS |
                                      osgUtil::GLObjectsVisitor::COMPILE_STATE_ATTRIBUTES |
                                      osgUtil::GLObjectsVisitor::CHECK_BLACK_LISTED_MODES);
    compile.setNodeMaskOverride(0xFFFFFFFF);
    compile.setState(sv.getState());
    if (osg::FrameStamp* stamp = sv.getFrameStamp())
    {
        compile.setFrameStamp(stamp);
        compile.setTraversalNumber(stamp->getFrameNumber());
    }
    sv.getCamera()->accept(compile);
    sv.cull();
    // Hidden nodes are drawn once too, so that nothing compiles when it first shows.
    const osg::CullSettings::CullingMode culling = sv.getCullingMode();
    sv.setCullingMode(0);
    forEachCullVisitor(sv, [](osgUtil::CullVisitor& cv) {
        cv.setNodeMaskOverride(0xFFFFFFFF);
        cv.setTraversalMode(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    });
    sv.cull();
    sv.draw();
    sv.setCullingMode(culling);
    forEachCullVisitor(sv, [](osgUtil::CullVisitor& cv) {
        cv.setNodeMaskOverride(0);
        cv.setTraversalMode(osg::NodeVisitor::TRAVERSE_ACTIVE_CHILDREN);
    });
}

void QuvWindow::FlushDeletedObjects()
{
    osgUtil::SceneView& sv = *_p->sceneView;
    if (!sv.getState() || getStateForCurrentThread() != sv.getState())
        return;
    forEachCullVisitor(sv, [](osgUtil::CullVisitor& cv) { cv.reset(); });
    for (osgUtil::RenderStage* stage : {sv.getRenderStage(), sv.getRenderStageLeft(), sv.getRenderStageRight()})
        if (stage)
            stage->reset();
    for (osgUtil::StateGraph* graph : {sv.getStateGraph(), sv.getStateGraphLeft(), sv.getStateGraphRight()})
        if (graph)
            graph->clean();
    sv.flushAllDeletedGLObjects();
}
