#pragma once
// QuvButtonLabel: node kind 13, a rectangular button with a one-line label,
// drawn as a filled quad, a one-pixel outline and the text in theme colours.
// A push button (AddButtonLabel) is down while button 1 is held on it and
// reports BUTTON_EVENT 1 on the press and 0 on the release, wherever the
// pointer then is. A toggle button (AddToggleButton) changes state with each
// click released over it and may belong to a toggle group, where a click on
// the pressed member does nothing.
//
// Size: the half height follows the font size (size / 1.5; 20 for automatic,
// with character size 30), the half width is length x 150 and, with overflow
// mode 0, grows to fit the label; mode 1 shrinks the characters, mode 12 cuts
// the stored label for good (whole characters in UTF-8).
//
// Parts: 0 outline, 1 quad, 2 label while pressed; 3, 4, 5 the same while
// released; "6" names the label for SetAlignment and GetAlignment only.

#include "gui/QuvGUINode.h"
#include "gui/QuvGUIToggleGroup.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <string>

class QuvButtonLabel : public QuvGUINode, public QuvTextNodeInterface, public QuvGUIToggleGroup
{
public:
    // A push button, or a toggle button joining the group when it is named
    // (null or empty: none; the first member of a new group starts pressed).
    // The label may be null (empty). Takes the engine-wide theme.
    QuvButtonLabel(const char* label, bool pushButton, const char* group);

    bool isPushButton() const { return _pushButton; }
    // 1 while down.
    int getPressed() const { return _pressed; }
    // Shows the pressed or released look (a push button also moves); no event.
    void setPressed(int state);
    // Through the group when in one, else setPressed; no event.
    void setState(int state);
    float getHalfWidth() const { return _halfWidth; }
    float getHalfHeight() const { return _halfHeight; }
    float getMargin() const { return _margin; }
    // The quad and outline corners (0-3 the quad, 4-7 the outline).
    const osg::Vec3Array* getVertices() const { return _vertices.get(); }
    osgText::Text* getLabelDrawable() const { return _labelText.get(); }

    // --- QuvNode ---

    // Widget reset, then label alignment 10, overflow 0, font size 0,
    // alignment 4, released, length 0.1.
    void Reset() override;
    // 13.
    int GetType() const override;
    // Stores the encoding and lays the label out again.
    void SetEncoding(int encoding) override;
    // Null and empty give an empty label.
    void SetText(const char* text) override;
    // The label as stored (after any cut of mode 12).
    const char* GetText() override;
    // No part: the button's alignment; "6": the label's; other parts nothing.
    void SetAlignment(int alignment, const char* part) override;
    // The button's alignment, the label's for "6", 0 for other parts.
    int GetAlignment(const char* part) override;
    // Stores the mode (0 grow, 1 shrink the characters, 12 cut the label,
    // others nothing) and lays out again; the part is ignored.
    void SetTextOverflow(int mode, const char* part) override;
    int GetTextOverflow(const char* part) override;
    // Character size in pixels (0 or less automatic); puts overflow back to 0.
    void SetFontSize(int size) override;

    // --- QuvGUINode ---

    // Ignored for 0 or less; otherwise stored and laid out.
    void setLength(float length) override;
    // The half width over 150 (after any growing).
    float getLength() const override;
    bool handleInput(QuvGUIInput& input) override;
    // Normal and inactive colours of parts 0 to 5.
    void setTheme(const QuvTheme* theme) override;
    // Parts 0 to 5 show the whole current look again.
    void applyColor(int part, const osg::Vec4f& rgba) override;
    // 4, the quad while released.
    int getAlphaPart() const override { return 4; }

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return 1; }
    osgText::TextBase* getTextDrawable(int /*index*/) const override { return _labelText.get(); }
    void textSettingsChanged() override { relayout(); }

    // --- QuvTransform::Observer ---

    // Takes snap and scale for the label, then lays out.
    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // --- QuvGUIToggleGroup ---

    void setSelected(bool selected) override { setPressed(selected ? 1 : 0); }
    int getOwnerId() const override { return GetID(); }

    // Sets the label into the drawable, sizes it and the button, applies the
    // overflow mode, then lays out.
    void relayout();
    // Places the corners and the label from the current sizes.
    void layout();

protected:
    ~QuvButtonLabel() override;

private:
    bool _pushButton;
    int _pressed = 0;
    int _overflow = 0;
    int _labelAlignment = 10;
    int _fontSize = 0;
    int _alignment = 4;
    float _length = 1.0f;
    float _halfWidth = 150.0f;
    float _halfHeight = 20.0f;
    float _margin = 10.0f;
    std::string _label;
    osg::ref_ptr<osg::Geometry> _geometry;
    osg::ref_ptr<osgText::Text> _labelText;
    osg::ref_ptr<osg::Vec3Array> _vertices;
    osg::ref_ptr<osg::Vec4Array> _colors;
};
