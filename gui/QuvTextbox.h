#pragma once
// QuvTextbox: node kind 9, a one-line text entry: a filled box with an
// outline, the text, and a blinking cursor while it holds the focus. A press
// on it takes the focus (BUTTON_EVENT 1); typed characters go in at the
// cursor, stored in the node's encoding (a character that encoding cannot
// hold, above 255 in encoding 1, is left out, and the event still follows);
// BackSpace, Delete, Home, End, Left and Right edit and move; the release of
// Return, keypad Enter or Escape pressed while focused ends the editing
// (BUTTON_EVENT 0), as does a press outside, which then goes on to what lies
// under the pointer. Every edit and every other key reaches the script as
// TEXTBOX_EVENT {"id", "oldText", "newText", "key"}.
//
// Size: half height 20 (font size / 1.5 with a font size), half width
// 7.5 x half height x length. Overflow 12 (the default) shows only the first
// characters that fit, 0 widens the box, 1 shrinks the characters.
//
// Parts: 0 outline while not focused, 1 fill, 2 text, 3 cursor, 4 outline
// while focused. Characters are counted as bytes in encoding 1, else as
// UTF-8 code points.

#include "gui/QuvGUINode.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeCallback>
#include <osg/Timer>

#include <string>

// Blinks the cursor of a text box: while enabled, adds the cursor geometry
// to the geode or takes it out every half second.
class BlinkCursorCallback : public osg::NodeCallback
{
public:
    BlinkCursorCallback(osg::Geode* geode, osg::Drawable* cursor);

    // Starts or stops blinking; a change shows (or hides) the cursor at once.
    void setEnabled(bool enabled);
    bool getEnabled() const { return _enabled; }
    bool getShown() const { return _shown; }
    // Shows the cursor and starts the interval again (after an edit).
    void restart();
    void operator()(osg::Node* node, osg::NodeVisitor* nv) override;

private:
    void show(bool shown);

    bool _enabled = false;
    bool _shown = false;
    double _interval = 0.5;
    osg::Timer_t _lastChange = 0;
    osg::ref_ptr<osg::Geode> _geode;
    osg::ref_ptr<osg::Drawable> _cursor;
};

class QuvTextbox : public QuvGUINode, public QuvTextNodeInterface
{
public:
    QuvTextbox();

    int getCursorIndex() const { return _cursorIndex; }
    // A negative position counts from the end (-1 is the end); clamped to
    // 0..character count; the cursor is placed again.
    void setCursorPosition(int position);
    // Characters of the text in the node's encoding.
    int characterCount() const;
    float getHalfWidth() const { return _halfWidth; }
    float getHalfHeight() const { return _halfHeight; }
    float getMargin() const { return _margin; }
    osgText::Text* getTextDrawable() const { return _text.get(); }
    osg::Geometry* getBoxGeometry() const { return _box.get(); }
    const osg::Vec3Array* getBoxVertices() const { return _boxVertices.get(); }
    const osg::Vec3Array* getCursorVertices() const { return _cursorVertices.get(); }
    BlinkCursorCallback* getBlink() const { return _blink.get(); }

    // --- QuvNode ---

    // Widget reset, then empty text, cursor 0, font size 0, overflow 12,
    // text alignment 9, box alignment 4, length 1.
    void Reset() override;
    // 9.
    int GetType() const override;
    void SetEncoding(int encoding) override;
    // Null and empty give ""; the cursor goes to the end.
    void SetText(const char* text) override;
    const char* GetText() override;
    // No part: the box's alignment; "2": the text's; other parts nothing.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    void SetTextOverflow(int mode, const char* part) override;
    int GetTextOverflow(const char* part) override;
    void SetFontSize(int size) override;

    // --- QuvGUINode ---

    // Also shows the focus look and lays out again.
    void setFocus(bool focus) override;
    void setLength(float length) override;
    // Half width / (half height x 7.5).
    float getLength() const override;
    bool handleInput(QuvGUIInput& input) override;
    void setTheme(const QuvTheme* theme) override;
    void applyColor(int part, const osg::Vec4f& rgba) override;
    int getAlphaPart() const override { return 1; }

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return 1; }
    osgText::TextBase* getTextDrawable(int /*index*/) const override { return _text.get(); }
    void textSettingsChanged() override { relayout(); }

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // Shows the text, sizes box and text, applies the overflow mode, then
    // places box, text and cursor.
    void relayout();

protected:
    ~QuvTextbox() override;

private:
    // Places the box, the text and the cursor.
    void placeBox();
    void placeCursor();
    // The outline in part 4's colour while focused, else part 0's; the blink follows the focus.
    void showFocusLook();
    // The text with the edit applied, the event sent; edit is false for keys
    // that change nothing.
    void sendTextEvent(const std::string& oldText, int key);
    // Byte offset of character index in the text.
    std::size_t byteOffset(int index) const;
    int encoding() const;

    bool _freshFocus = false;
    int _overflow = 12;
    int _textAlignment = 9;
    int _cursorIndex = 0;
    int _fontSize = 0;
    int _boxAlignment = 4;
    float _length = 1.0f;
    float _halfWidth = 150.0f;
    float _halfHeight = 20.0f;
    float _margin = 10.0f;
    std::string _value;
    osg::ref_ptr<osg::Geometry> _box;
    osg::ref_ptr<osg::Geometry> _cursor;
    osg::ref_ptr<osgText::Text> _text;
    osg::ref_ptr<osg::Vec3Array> _boxVertices;
    osg::ref_ptr<osg::Vec4Array> _boxColors;
    osg::ref_ptr<osg::Vec3Array> _cursorVertices;
    osg::ref_ptr<osg::Vec4Array> _cursorColors;
    osg::ref_ptr<BlinkCursorCallback> _blink;
};
