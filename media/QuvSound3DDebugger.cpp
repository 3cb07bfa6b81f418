#include "media/QuvSound3DDebugger.h"

#include "core/QuvGlobalState.h"
#include "render/quvosg/GraphUtils.h"

#include <osg/Geode>
#include <osg/Notify>

QuvSound3DDebugger::QuvSound3DDebugger()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Creating QuvSound3DDebugger" << std::endl;
    _drawable = new ScreenQuadDrawable;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->setCullingActive(false);
    geode->addDrawable(_drawable.get());

    _camera = new osg::Camera;
    _camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    _camera->setClearMask(0);
    _camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER);
    _camera->setRenderOrder(osg::Camera::POST_RENDER, -5);
    _camera->setProjectionMatrix(osg::Matrix::identity());
    _camera->setViewMatrix(osg::Matrix::identity());
    _camera->addChild(geode.get());
    if (osg::Group* overlay = QuvGlobalState::get().overlayGroup.get())
        overlay->addChild(_camera.get());
}

QuvSound3DDebugger::~QuvSound3DDebugger()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvSound3DDebugger" << std::endl;
    quvosg::removeFromParents(_camera.get());
}
