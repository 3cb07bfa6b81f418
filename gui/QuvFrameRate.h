#pragma once
// QuvFrameRate: the frame-rate and statistics overlay, made on the viewer's
// graphics state by the first Display_SetFramerate. Mode 0 hidden, 1 and 2
// shown.
// Stand-in: the overlay keeps its mode and draws nothing yet.

#include <osg/Referenced>

namespace osg {
class State;
} // namespace osg

class QuvFrameRate : public osg::Referenced
{
public:
    // Hidden (mode 0).
    explicit QuvFrameRate(osg::State* /*state*/) {}

    void setMode(int mode) { _mode = mode; }
    int getMode() const { return _mode; }
    // Whether the mode shows the overlay (not 0).
    bool isShown() const { return _mode != 0; }
    // Draws the overlay in an orthographic projection of the window's size.
    void draw(int /*width*/, int /*height*/) {}

protected:
    ~QuvFrameRate() override = default;

private:
    int _mode = 0;
};
