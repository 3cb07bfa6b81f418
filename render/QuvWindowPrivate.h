#pragma once
// QuvWindowPrivate: all state of a QuvWindow. It hears its view's scene
// changes and rebuilds the window's graph when the view is the window's.

#include "core/Linkable.h"
#include "core/MatrixUtils.h"
#include "gui/QuvGPUTimer.h"
#include "render/HudBoxTransform.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvWindow.h"
#include "render/QuvWindowData.h"
#include "render/QuvWindowLinkable.h"
#include "render/StereoFrustumCallback.h"
#include "render/StereoOverlayCallback.h"
#include "render/WindowRoot.h"
#include "render/producer/RenderSurface.h"
#include "render/quvosg/SceneView.h"

#include <osg/Group>
#include <osg/Matrixd>
#include <osg/ref_ptr>
#include <osgDB/DatabasePager>
#include <osgUtil/Statistics>

#include <map>

struct QuvWindowPrivate : public QuvView::NotifyHandler
{
    explicit QuvWindowPrivate(QuvWindow* owner) : window(owner) {}

    // Rebuilds the window's graph when the view is the window's.
    void sceneChanged(QuvView* changed) override;

    QuvWindow* window; // the owner

    bool gpuTimerTried = false;
    bool autoAspect = false;
    bool visible = true;
    bool overlayVisible = true;
    bool worldNodeVisible = true;
    bool screenVisible = true;
    bool sceneVisible = true;
    bool stereoHUD = true;
    bool computeStats = false;
    bool aspectPerEye = true;
    bool stereoSwap = false;
    int projectionMode = 1; // 0 orthographic, 1 frustum, 2 explicit matrix
    int viewOffsetOrder = 0;
    int stereoMode = 0;
    int positionMode = 0;
    int sizeMode = 0;
    int positionPixels[2] = {0, 0};
    int sizePixels[2] = {0, 0};
    int eyeViewportPixels[2] = {0, 0};
    float stereoOffsetHUD = 0.0f;
    float positionFraction[2] = {0.0f, 0.0f};
    float sizeFraction[2] = {0.0f, 0.0f};
    double fov = 40.0;
    double aspect = 1.3;
    double stereoOverlap = 1.0;
    double nearClip = -1.0;
    double farClip = -1.0;
    double cullTime = 0.0;
    double drawTime = 0.0;
    double gpuTime = 0.0;
    osg::Matrixd viewOffset;
    osg::Matrixd projection = osg::Matrixd::perspective(45.0, 1.3, 0.1, 1000.0);
    osgUtil::Statistics statistics;
    osg::ref_ptr<QuvWindow::Callback> drawCallback;
    osg::ref_ptr<StereoFrustumCallback> frustumCallback;
    osg::ref_ptr<StereoOverlayCallback> overlayCallback; // only while the overlap is below 1
    osg::ref_ptr<WindowRoot> root;
    osg::ref_ptr<osg::Group> worldNode;
    osg::ref_ptr<osg::Group> renderNodeScene;
    osg::ref_ptr<osg::Group> sceneGroup;
    osg::ref_ptr<osg::Group> worldGroup;
    osg::ref_ptr<quv::HudBoxTransform> overlay;
    osg::ref_ptr<quv::HudBoxTransform> overlayRight;
    osg::ref_ptr<QuvView> view;
    osg::ref_ptr<QuvScene> leftScene;
    osg::ref_ptr<QuvScene> rightScene;
    osg::ref_ptr<quvosg::SceneView> sceneView;
    osg::ref_ptr<osgDB::DatabasePager> databasePager;
    osg::ref_ptr<Producer::RenderSurface> renderSurface;
    osg::ref_ptr<QuvWindowData> windowData;
    osg::ref_ptr<QuvGPUTimer> gpuTimer;
    osg::ref_ptr<MatrixUtils::ProjectionCropper> sceneCropper;
    osg::ref_ptr<MatrixUtils::ProjectionCropper> overlayCropper;
    int defaultCanvas = -1;
    int viewLinkableFrame = 0;
    osg::ref_ptr<quv::Linkable> viewLinkable;
    std::map<int, osg::ref_ptr<QuvWindowLinkable>> linkables;
};
