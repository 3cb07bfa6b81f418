#include "render/QuvViewer.h"

#include <osg/GraphicsContext>

QuvViewer::QuvViewer()
    : _state(new osg::State), _globalStateSet(new osg::StateSet), _surface(new Producer::RenderSurface)
{
    _state->setContextID(osg::GraphicsContext::createNewContextID());
    QuvInputHandler* input = _surface->getInputHandler();
    input->setDoneFlag(&_done);
    input->setEnabled(false);
}

QuvViewer::~QuvViewer()
{
    // The surface may outlive the viewer; its window thread must not write
    // into a destroyed flag.
    _surface->getInputHandler()->setDoneFlag(nullptr);
    osg::GraphicsContext::decrementContextIDUsageCount(_state->getContextID());
}

void QuvViewer::beginRenderLoop()
{
    QuvInputHandler* input = _surface->getInputHandler();
    input->clear();
    input->setEnabled(true);
}
