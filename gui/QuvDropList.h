#pragma once
// QuvDropList: node kind 12, a box showing the selected item's text and a
// down arrow; a press on it opens a popup below that lists every item with
// one highlighted. The user picks with the pointer (a click, or a press on
// the box dragged onto an item and released) or with the arrow keys and
// Return; Escape or a press outside closes the popup (the press then goes on
// to what lies under the pointer). The popup is open exactly while the drop
// list holds the focus (BUTTON_EVENT 1 on opening, 0 on closing); a change
// of the selection made by the user raises LIST_EVENT.
//
// The popup draws in bin 10000 of the nearest render-bin root, over what
// follows; GUI picks pass through it to the items' pick quads, which the
// window cameras never draw. Overflow 0 (the default) widens the box to the
// widest item, 1 shrinks the shown text, 12 cuts the shown text (whole
// characters; the item keeps its text).
//
// Parts: 0 border, 1 background, 2 texts and arrow, 3 highlight, 4 the
// highlighted item's text.

#include "gui/QuvGUIItemSelectInterface.h"
#include "gui/QuvGUINode.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <string>
#include <vector>

class QuvDropList : public QuvGUINode, public QuvTextNodeInterface, public QuvGUIItemSelectInterface
{
public:
    // One item: its text, its drawn text and the quad that picks it.
    struct Option : public osg::Referenced
    {
        std::string text;
        osg::ref_ptr<osg::Vec3Array> pickVertices;
        osg::ref_ptr<osgText::Text> drawable;
        osg::ref_ptr<osg::Geometry> pickQuad;
    };

    QuvDropList();

    bool isOpen() const { return _open; }
    int getHighlight() const { return _highlight; }
    float getHalfWidth() const { return _halfWidth; }
    float getHalfHeight() const { return _halfHeight; }
    const osg::Vec3Array* getBoxVertices() const { return _boxVertices.get(); }
    osgText::Text* getShownText() const { return _shownText.get(); }
    osg::Geometry* getBoxGeometry() const { return _boxGeometry.get(); }
    const Option& getOption(int index) const { return *_items[static_cast<std::size_t>(index)]; }
    osg::Geode* getPopupGeode() const { return _popupGeode.get(); }
    osg::Geode* getItemsGeode() const { return _itemsGeode.get(); }
    const osg::Vec3Array* getPopupVertices() const { return _popupVertices.get(); }

    // --- QuvNode ---

    // Closed, widget reset, label alignment 9, alignment 4, overflow 0, font
    // size 0, selection 0, no highlight, no items, length 1.
    void Reset() override;
    // 12.
    int GetType() const override;
    void SetEncoding(int encoding) override;
    // No part: the box's alignment; "2": the text's; other parts nothing.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    void SetTextOverflow(int mode, const char* part) override;
    int GetTextOverflow(const char* part) override;
    // Character size in pixels; puts overflow back to 0.
    void SetFontSize(int size) override;

    // --- QuvGUINode ---

    // 2: picked again under the pointer on every move while focused.
    int getDragMode() const override { return 2; }
    // The popup is open exactly while focused.
    void setFocus(bool focus) override;
    void setLength(float length) override;
    // Half width / (half height x 7.5).
    float getLength() const override;
    bool handleInput(QuvGUIInput& input) override;
    void setTheme(const QuvTheme* theme) override;
    void applyColor(int part, const osg::Vec4f& rgba) override;
    int getAlphaPart() const override { return 1; }

    // --- QuvGUIItemSelectInterface ---

    void insertItem(int index, const char* text) override;
    void deleteItem(int index) override;
    const char* getItemText(int index) override;
    int getNumItems() override { return static_cast<int>(_items.size()); }
    void setSelection(int index) override;
    int getSelection() override { return _selection; }

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return static_cast<int>(_items.size()) + 1; }
    // 0 the shown text, i the text of item i - 1, null beyond.
    osgText::TextBase* getTextDrawable(int index) const override;
    void textSettingsChanged() override { relayout(); }

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // Shows the selected text, sizes the box, applies the overflow mode, then lays out.
    void relayout();
    // Places box, arrow and shown text; builds the popup (or marks it dirty).
    void layout();
    // Opens or closes the popup; opening highlights the selection.
    void setOpen(bool open);
    // Highlights the item (an invalid index leaves the old highlight).
    void highlight(int index);

protected:
    ~QuvDropList() override;

private:
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(_items.size()); }
    // Lays the items out in the popup below the box while open.
    void buildPopup();
    // The item whose pick quad the pointer is on; -1 for none.
    int optionAt(const QuvGUIInput& input) const;
    // Selects a valid index (LIST_EVENT on a change) and closes the popup
    // when the index is valid or a release was handled since opening.
    void commit(int index, QuvGUIInput& input);
    osg::ref_ptr<Option> makeOption(const std::string& text);

    bool _open = false;
    bool _popupDirty = true;
    bool _releasedSinceOpening = false;
    int _selection = 0;
    int _highlight = -1;
    int _overflow = 0;
    int _labelAlignment = 9;
    int _fontSize = 0;
    int _alignment = 4;
    float _length = 1.0f;
    float _halfWidth = 150.0f;
    float _halfHeight = 20.0f;
    float _margin = 10.0f;
    osg::ref_ptr<osg::Group> _content;
    osg::ref_ptr<osg::Geode> _boxGeode;
    osg::ref_ptr<osg::Geometry> _boxGeometry;
    osg::ref_ptr<osgText::Text> _shownText;
    osg::ref_ptr<osg::Vec3Array> _boxVertices;
    osg::ref_ptr<osg::Vec4Array> _boxColors;
    osg::ref_ptr<osg::Geode> _popupGeode;
    osg::ref_ptr<osg::Geode> _itemsGeode;
    osg::ref_ptr<osg::Geometry> _popupGeometry;
    osg::ref_ptr<osg::DrawArrays> _highlightSet;
    osg::ref_ptr<osg::Vec3Array> _popupVertices;
    osg::ref_ptr<osg::Vec4Array> _popupColors;
    std::vector<osg::ref_ptr<Option>> _items;
};
