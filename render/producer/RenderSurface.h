#pragma once
// Producer::RenderSurface: the engine's one native window with its GL context
// and window thread, owner of the input handler.
// Stand-in: there is no native window yet; the surface only holds the input handler.

#include "events/QuvInputHandler.h"
#include "render/producer/Referenced.h"

#include <osg/ref_ptr>

namespace Producer {

class RenderSurface : public Referenced
{
public:
    // Makes the one input handler, enabled; the viewer disables it until its
    // render loop begins.
    RenderSurface() : _inputHandler(new QuvInputHandler) { _inputHandler->setEnabled(true); }

    // The input handler fed by this surface's window thread; never null.
    QuvInputHandler* getInputHandler() const { return _inputHandler.get(); }

private:
    osg::ref_ptr<QuvInputHandler> _inputHandler;
};

} // namespace Producer
