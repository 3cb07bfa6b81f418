#pragma once
// QuvSlider: node kind 7, a horizontal bar with a tick that moves along it;
// the position runs from 0 (left end of the travel) to 1 (right end), the
// travel leaving a margin (a part of the bar length) free at each end. Left
// of the tick the bar shows its fill picture, right of it the empty picture,
// split by two clip planes at the tick centre. The user drags the tick,
// clicks the bar to move the tick there, or presses Escape while dragging to
// put it back; each change the user makes raises SLIDER_EVENT.
//
// Sub-nodes for pictures: the switches "slider_bar" and "slider_tick" with
// their geodes "..._active" and "..._inactive", and the empty geometry
// "slider_bar_empty". The part table stays empty: colours tint everything.
// The bar is 320 x 40 and the tick 40 x 40 pixels (scale modes 13 and 12
// change them) unless a font size scales the whole slider.

#include "gui/QuvGUINode.h"

#include <osg/AutoTransform>
#include <osg/ClipPlane>
#include <osg/Geometry>
#include <osg/Switch>

class QuvSlider : public QuvGUINode
{
public:
    QuvSlider();

    float getTickPos() const { return _position; }
    // Clamps to 0..1, moves the tick and the split; no event.
    void setTickPos(float position);
    // Clamps to 0..0.5 and places the tick again.
    void setMargin(float margin);
    float getMargin() const { return _margin; }
    // Scales the tick transform; nothing is laid out again.
    void setTickSize(float x, float y);
    bool getDragging() const { return _dragging; }
    // Moves the tick under the pointer (plus the grab offset) along the
    // travel; false, the position kept, when the travel has no length on
    // screen or the pointer gives no finite position, and when nothing moved.
    bool trackPointer(const QuvGUIInput& input);

    // Read by tests: the bar's and the tick's corners, the tick transform,
    // the x of the split and the two geometries of the bar.
    const osg::Vec3Array* getBarVertices() const { return _barVertices.get(); }
    const osg::Vec3Array* getTickVertices() const { return _tickVertices.get(); }
    osg::AutoTransform* getTickTransform() const { return _tickTransform.get(); }
    float getSplit() const { return _split; }
    osg::Geometry* getFillGeometry() const { return _fill.get(); }
    osg::Geometry* getEmptyGeometry() const { return _empty.get(); }
    osg::Geometry* getTickGeometry() const { return _tick.get(); }

    // --- QuvNode ---

    // Widget reset, then position 0, margin 0.05, tick scale 1, font size 0.
    void Reset() override;
    // 7.
    int GetType() const override;
    // Mode 12: the tick size; mode 13: the bar size (both re-laid out without
    // a font size); other modes scale the node.
    void SetScale(float x, float y, float z, int mode) override;
    void GetScale(float* out, int mode) override;
    // The tint of bar and tick (alpha kept); part and state are ignored.
    void SetColor(float r, float g, float b, const char* name, int mode, int flags) override;
    void GetColor(float* out, const char* name, int mode, int flags) override;
    // The tint's alpha; blending goes on.
    void SetAlpha(float alpha, const char* name, int flags) override;
    float GetAlpha(const char* name, int flags) override;
    // Stores the alignment whatever the part, and lays out.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    // Above 0: the whole slider scaled so the tick is size pixels high;
    // otherwise the stored sizes.
    void SetFontSize(int size) override;
    // Twice the tick's first corner's y without its sign; 0 without vertices.
    int GetFontSize() override;

    // --- QuvGUINode ---

    // Also switches bar and tick between their active and inactive pictures.
    void setEnabled(bool enabled) override;
    bool handleInput(QuvGUIInput& input) override;

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

protected:
    ~QuvSlider() override;

private:
    // Places bar and tick from the alignment and half sizes.
    void layout();
    // The offset of the slider's centre from the node origin.
    osg::Vec3f centre() const;
    // Marks a geometry's arrays and bound changed.
    static void dirty(osg::Geometry& geometry);

    bool _dragging = false;
    int _alignment = 4;
    float _position = 0.0f;
    float _positionAtGrab = 0.0f;
    float _margin = 0.0f;
    float _barHalfWidth = 160.0f;
    float _barHalfHeight = 20.0f;
    float _tickHalfWidth = 20.0f;
    float _tickHalfHeight = 20.0f;
    float _grabX = 0.0f;
    float _grabY = 0.0f;
    float _tickWidth = 40.0f;
    float _tickHeight = 40.0f;
    float _barWidth = 320.0f;
    float _barHeight = 40.0f;
    float _split = 0.0f;
    osg::ref_ptr<osg::Vec3Array> _barVertices;
    osg::ref_ptr<osg::Vec3Array> _tickVertices;
    osg::ref_ptr<osg::Vec4Array> _colors;
    osg::ref_ptr<osg::Geometry> _fill;
    osg::ref_ptr<osg::Geometry> _empty;
    osg::ref_ptr<osg::Geometry> _tick;
    osg::ref_ptr<osg::AutoTransform> _tickTransform;
    osg::ref_ptr<osg::Switch> _tickSwitch;
    osg::ref_ptr<osg::Switch> _barSwitch;
    osg::ref_ptr<osg::ClipPlane> _fillClip;
    osg::ref_ptr<osg::ClipPlane> _emptyClip;
};

// Sends SLIDER_EVENT {"id": the node's id, "pos": position} through the
// node's own handlers, then the hub's. The record is not read.
void sendSliderEvent(const QuvGUIInput& input, QuvGUINode& node, float position);

// The position of P along the segment A to B, ((P - A) . (B - A)) / |B - A|^2;
// false when |B - A|^2 is 0 or not finite, or the result is not finite.
bool positionAlong(const osg::Vec3d& a, const osg::Vec3d& b, const osg::Vec3d& p, float& position);
