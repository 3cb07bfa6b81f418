#include "render/QuvViewer.h"

#include <osg/GraphicsContext>

QuvViewer::QuvViewer()
    : _state(new osg::State), _globalStateSet(new osg::StateSet), _surface(new Producer::RenderSurface)
{
    _state->setContextID(osg::GraphicsContext::createNewContextID());
}

QuvViewer::~QuvViewer()
{
    osg::GraphicsContext::decrementContextIDUsageCount(_state->getContextID());
}
