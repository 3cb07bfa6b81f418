#pragma once
// QuvProgressBar: node kind 10, a value from 0 to 1 shown as the filled part
// of a bar, with an outline and a one-line label over the bar that changes
// colour where it crosses from the filled to the empty part (two copies of
// the label, each clipped to its side of the split). The script sets the
// value; the user sets it too by pressing on the bar, dragging, and Escape
// (back to the value at the press); each change the user makes raises
// SLIDER_EVENT, and the press and its end raise BUTTON_EVENT 1 and 0.
//
// Size: half height 20 (font size / 1.5 with a font size), half width
// 7.5 x half height x length. Overflow 1 (the default) shrinks the label's
// characters to fit, 0 widens the bar, 12 cuts the stored label for good.
//
// Parts: 0 outline, 1 filled part, 2 empty part, 3 both labels, 4 the label
// over the fill, 5 the label over the empty part.

#include "gui/QuvGUINode.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/ClipPlane>
#include <osg/Geode>
#include <osg/Geometry>

#include <string>

class QuvProgressBar : public QuvGUINode, public QuvTextNodeInterface
{
public:
    // A bar at 0 with the label (null: empty) in the engine-wide theme.
    explicit QuvProgressBar(const char* label);

    float getProgress() const { return _progress; }
    // Clamps to 0..1 and moves the split; no event.
    void setProgress(float progress);
    // Sets the progress under the pointer and sends SLIDER_EVENT when it
    // changed; nothing when the bar has no length on screen.
    void trackPointer(const QuvGUIInput& input);

    float getHalfWidth() const { return _halfWidth; }
    float getHalfHeight() const { return _halfHeight; }
    // The x of the split between the filled and the empty part.
    float getSplit() const { return _split; }
    const osg::Vec3Array* getBarVertices() const { return _barVertices.get(); }
    osgText::Text* getFillLabel() const { return _fillLabel.get(); }
    osgText::Text* getEmptyLabel() const { return _emptyLabel.get(); }
    osg::Geometry* getBarGeometry() const { return _bar.get(); }

    // --- QuvNode ---

    // Widget reset, then font size 0, overflow 1, label alignment 9,
    // alignment 4, progress 0, length 1.
    void Reset() override;
    // 10.
    int GetType() const override;
    void SetEncoding(int encoding) override;
    // Null and empty give an empty label.
    void SetText(const char* text) override;
    const char* GetText() override;
    // No part: the bar's alignment; "3": the label's; other parts nothing.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    void SetTextOverflow(int mode, const char* part) override;
    int GetTextOverflow(const char* part) override;
    // Character size in pixels (0 or less automatic); puts overflow to 0.
    void SetFontSize(int size) override;

    // --- QuvGUINode ---

    void setLength(float length) override;
    // Half width / (half height x 7.5).
    float getLength() const override;
    bool handleInput(QuvGUIInput& input) override;
    void setTheme(const QuvTheme* theme) override;
    void applyColor(int part, const osg::Vec4f& rgba) override;
    int getAlphaPart() const override { return 2; }

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return 2; }
    osgText::TextBase* getTextDrawable(int index) const override
    {
        return index == 0 ? _fillLabel.get() : _emptyLabel.get();
    }
    void textSettingsChanged() override { relayout(); }

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // Sizes labels and bar, applies the overflow mode, then lays out.
    void relayout();
    // Places outline, bar, split and labels.
    void layout();

protected:
    ~QuvProgressBar() override;

private:
    // Both labels show the stored label in the node's encoding.
    void setLabels();

    int _overflow = 1;
    int _labelAlignment = 9;
    int _fontSize = 0;
    int _alignment = 4;
    float _length = 1.0f;
    float _halfWidth = 150.0f;
    float _halfHeight = 20.0f;
    float _margin = 10.0f;
    float _progress = 0.0f;
    float _progressAtPress = 0.0f;
    float _split = -150.0f;
    std::string _label;
    osg::ref_ptr<osg::Geometry> _outline;
    osg::ref_ptr<osg::Geometry> _bar;
    osg::ref_ptr<osgText::Text> _fillLabel;
    osg::ref_ptr<osgText::Text> _emptyLabel;
    osg::ref_ptr<osg::Vec3Array> _outlineVertices;
    osg::ref_ptr<osg::Vec3Array> _barVertices;
    osg::ref_ptr<osg::Vec4Array> _outlineColors;
    osg::ref_ptr<osg::Vec4Array> _barColors;
    osg::ref_ptr<osg::ClipPlane> _fillClip;
    osg::ref_ptr<osg::ClipPlane> _emptyClip;
};
