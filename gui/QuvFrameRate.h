#pragma once
// QuvFrameRate: the frame statistics overlay, a dark translucent box in the
// top left corner of the main window with the frame rate (mode 1) or, in any
// larger mode, the update time, each window's cull, draw and GPU times, the
// primitive and drawable counts, the effect composition time and the memory
// in use. Drawn with plain OpenGL on the graphics context's state after all
// windows were drawn; measures scale with the screen's DPI. Frames are kept
// in a ring of ten; the texts are made on the first draw and then reused.
// Main thread, with the context current.

#include "core/QuvRenderStats.h"
#include "render/QuvWindowStats.h"

#include <osg/Matrixd>
#include <osg/Referenced>
#include <osg/StateSet>
#include <osg/ref_ptr>
#include <osgText/Text>

#include <array>
#include <vector>

namespace osg {
class State;
class Viewport;
} // namespace osg

class QuvFrameRate : public osg::Referenced
{
public:
    static constexpr int kRingSize = 10;

    // One frame as the frame loop measured it.
    struct FrameRecord
    {
        double frameTime = 0.0;
        double updateTime = 0.0;
        double drawTime = 0.0;
        std::vector<QuvWindowStats> windows; // by window index
    };

    // Mode 0 (hidden), on the graphics context's state (not owned; may be null,
    // then nothing is drawn).
    explicit QuvFrameRate(osg::State* state);

    // Stores the mode: 0 hidden, 1 frame rate only, larger full statistics.
    void setMode(int mode) { _mode = mode; }
    int getMode() const { return _mode; }
    // Whether the mode shows the overlay (not 0).
    bool isShown() const { return _mode != 0; }

    // Puts the frame into the next ring slot and keeps the frame's totals.
    void recordFrame(const FrameRecord& frame, const QuvRenderStats& totals);
    // Frames per second over the recorded slots; 0 when none or their times sum to 0.
    double frameRate() const;
    // Average update time in ms over the recorded slots; 0 when none.
    double updateMilliseconds() const;
    // Per window index of the last frame: how many slots had the window and
    // its average cull, draw and GPU times in ms over those slots (0 when none).
    struct WindowAverage
    {
        int count = 0;
        double cull = 0.0, draw = 0.0, gpu = 0.0;
    };
    std::vector<WindowAverage> windowAverages() const;
    // Draws the overlay in a window of that size; nothing in mode 0.
    void draw(int width, int height);
    // Frees the texts' GL objects of the state's context (before it goes).
    void releaseGLObjects();

    // The box as last drawn in window pixels from the bottom left (tests):
    // left, bottom, right, top; zeros before the first draw.
    const std::array<int, 4>& lastBox() const { return _box; }

protected:
    ~QuvFrameRate() override;

private:
    enum Line
    {
        FRAME_RATE,
        UPDATE,
        CULL,
        DRAW,
        GPU,
        PRIMITIVES,
        DRAWABLES,
        EFFECT_COMPOSE,
        SYSTEM_MEMORY,
        GPU_MEMORY,
        LINE_COUNT
    };

    void makeTexts();
    void applyDpiScale();
    // Draws label and value at the origin; answers the value's left edge.
    float drawLine(osg::RenderInfo& info, Line line, float x, float y, const char* value);
    void drawText(osg::RenderInfo& info, osgText::Text& text);
    void drawBox(float left, float bottom, float right, float top) const;
    void drawStatistics(osg::RenderInfo& info, int height);

    int _mode = 0;
    osg::State* _state;
    osg::ref_ptr<osg::StateSet> _stateSet;
    osg::ref_ptr<osg::Viewport> _viewport;
    osg::ref_ptr<osg::RefMatrixd> _projection;
    osg::ref_ptr<osg::RefMatrixd> _modelView;
    bool _textsMade = false;
    bool _timerQueries = false;
    bool _gpuMemoryKnown = false;
    int _gpuTotalMB = 0;
    int _systemTotalMB = 0;
    std::array<osg::ref_ptr<osgText::Text>, LINE_COUNT> _labels;
    std::array<osg::ref_ptr<osgText::Text>, LINE_COUNT> _values;
    float _valueColumnWidth = 0.0f;
    float _dpiScale = 1.0f;
    std::array<FrameRecord, kRingSize> _ring;
    int _last = 0;     // the slot written last
    int _recorded = 0; // slots written so far, up to the ring size
    int _windowCount = 0;
    QuvRenderStats _totals;
    std::array<int, 4> _box{};
};
