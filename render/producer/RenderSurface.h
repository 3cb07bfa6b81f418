#pragma once
// Producer::RenderSurface: the engine's one native window with its GL context
// and window thread, owner of the input handler.
// Stand-in: there is no native window yet; the surface keeps its rectangle,
// a realized flag and a count of buffer swaps.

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

    // Sets where the window goes (client area, desktop pixels).
    void setWindowRectangle(int x, int y, int width, int height)
    {
        _x = x;
        _y = y;
        _width = width;
        _height = height;
        _inputHandler->setWindowSize(width, height);
    }
    // The client area's size.
    void getWindowSize(int& width, int& height) const
    {
        width = _width;
        height = _height;
    }
    // Makes the window and its context; true once realized.
    bool realize()
    {
        _realized = true;
        return true;
    }
    // Whether the window and its context exist.
    bool isRealized() const { return _realized; }
    // Whether the user is dragging the window's border.
    bool isSizing() const { return false; }
    // Shows the drawn frame.
    void swapBuffers() { ++_swapCount; }
    // Number of swaps so far.
    int getSwapCount() const { return _swapCount; }
    // Closes the window; the surface is no longer realized.
    void close() { _realized = false; }

private:
    osg::ref_ptr<QuvInputHandler> _inputHandler;
    int _x = 0, _y = 0, _width = 0, _height = 0;
    bool _realized = false;
    int _swapCount = 0;
};

} // namespace Producer
