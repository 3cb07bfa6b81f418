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
    RenderSurface() : _inputHandler(new QuvInputHandler) {}

    // The input handler fed by this surface's window thread.
    QuvInputHandler* getInputHandler() const { return _inputHandler.get(); }

private:
    osg::ref_ptr<QuvInputHandler> _inputHandler;
};

} // namespace Producer
