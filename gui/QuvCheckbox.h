#pragma once
// QuvCheckbox: node kind 6, one textured square showing an "up" picture while
// unchecked and a "down" picture while checked, each in an active variant
// for the enabled widget and an inactive one for the disabled widget. A click
// released over it toggles it and sends BUTTON_EVENT with the new state. With
// the button look it is an image push button instead: down only while button
// 1 is held on it, reporting 1 on the press and 0 on the release.
//
// The pictures are textures of the four geodes "checkbox_up_inactive",
// "checkbox_up_active" (under the switch "checkbox_up") and their "down"
// twins; the facade puts them there. The part table stays empty: the colour
// operations tint every picture. The square is 40 x 40 pixels (scale mode 14
// changes that) unless a font size makes it size x size.

#include "gui/QuvGUINode.h"

#include <osg/Geometry>
#include <osg/Switch>

class QuvCheckbox : public QuvGUINode
{
public:
    // An unchecked checkbox, or image push button with the button look.
    explicit QuvCheckbox(bool buttonLook);

    bool getButtonLook() const { return _buttonLook; }
    bool getState() const { return _checked; }
    // Shows the down (true) or up pictures; nothing when the state is
    // already shown. No event. Radio buttons go through their group.
    virtual void setState(bool checked);
    // The quad's corners.
    const osg::Vec3Array* getVertices() const { return _vertices.get(); }
    // The top switch (child 0 up, child 1 down).
    osg::Switch* getTopSwitch() const { return _topSwitch.get(); }

    // --- QuvNode ---

    // Widget reset, then unchecked, font size 0, alignment 4.
    void Reset() override;
    // 6.
    int GetType() const override;
    // Mode 14: x and y become the size used without a font size; other modes
    // scale the node.
    void SetScale(float x, float y, float z, int mode) override;
    // Mode 14: (width, height, 1); other modes the node's scale.
    void GetScale(float* out, int mode) override;
    // The tint of every picture (alpha kept); part and state are ignored.
    void SetColor(float r, float g, float b, const char* name, int mode, int flags) override;
    void GetColor(float* out, const char* name, int mode, int flags) override;
    // The tint's alpha; blending goes on.
    void SetAlpha(float alpha, const char* name, int flags) override;
    float GetAlpha(const char* name, int flags) override;
    // Stores the alignment whatever the part, and lays out.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    // Above 0: a square of that size; otherwise the scale-mode-14 size.
    void SetFontSize(int size) override;
    // Twice the first corner's x without its sign (the width when centred);
    // 0 without vertices.
    int GetFontSize() override;

    // --- QuvGUINode ---

    // Also switches the pictures between their active and inactive variants.
    void setEnabled(bool enabled) override;
    bool handleInput(QuvGUIInput& input) override;

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

protected:
    ~QuvCheckbox() override;

    // Places the corners from the alignment and half sizes.
    void layout();

private:
    bool _buttonLook;
    bool _checked = false;
    int _alignment = 4;
    float _halfWidth = 20.0f;
    float _halfHeight = 20.0f;
    float _width = 40.0f;
    float _height = 40.0f;
    osg::ref_ptr<osg::Switch> _topSwitch;
    osg::ref_ptr<osg::Switch> _upSwitch;
    osg::ref_ptr<osg::Switch> _downSwitch;
    osg::ref_ptr<osg::Geometry> _geometry;
    osg::ref_ptr<osg::Vec3Array> _vertices;
    osg::ref_ptr<osg::Vec4Array> _colors;
};
