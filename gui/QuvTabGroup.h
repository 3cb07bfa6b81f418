#pragma once
// QuvTabGroup: node kind 18, a row (or, when vertical, a column) of labelled
// tabs inside a framed box; the selected tab is drawn highlighted. A press on
// a tab selects it and raises LIST_EVENT when the selection changed. Tabs are
// added, removed, read and selected through the item list the drop list
// offers too, so the DropList_ facade members work on tab groups.
//
// Sizes: tabs 2 x half height high (20 without a font size, 0.75 x font size
// with one), side-by-side tabs 2 x 50 x length wide or, with overflow 0 (the
// default), as wide as 2 margins and the label need; a column is as wide as
// its widest tab needs. Overflow 1 shrinks characters, 12 cuts what the
// labels show (the tabs keep their texts).
// The tabs' pick quads sit in a geode that only GUI picks see (mask 0x4);
// the drawn geode is left out of those picks.
//
// Parts: 0 border, 1 background, 2 labels, 3 highlight, 4 the selected label.

#include "gui/QuvGUIItemSelectInterface.h"
#include "gui/QuvGUINode.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <string>
#include <vector>

class QuvTabGroup : public QuvGUINode, public QuvTextNodeInterface, public QuvGUIItemSelectInterface
{
public:
    // One tab: its text, its width from the last layout, its label and the
    // quad that picks it.
    struct TabItem : public osg::Referenced
    {
        std::string text;
        float width = 0.0f;
        osg::ref_ptr<osgText::Text> label;
        osg::ref_ptr<osg::Geometry> pickQuad;
    };

    QuvTabGroup();

    bool getVertical() const { return _vertical; }
    float getHalfTabWidth() const { return _halfTabWidth; }
    float getHalfHeight() const { return _halfHeight; }
    const TabItem& getTab(int index) const { return *_tabs[static_cast<std::size_t>(index)]; }
    // The box's corners (left top, left bottom, right bottom, right top).
    const osg::Vec3Array* getBoxVertices() const;
    osg::Geometry* getHighlight() const { return _highlight.get(); }

    // --- QuvNode ---

    // Widget reset, then label alignment 9, alignment 4, overflow 0, font
    // size 0, selection 0, no tabs, length 0.1.
    void Reset() override;
    // 18.
    int GetType() const override;
    // "vertical" with a first value of -1 toggles, any other sets (!= 0).
    void SetProperty(const char* property, float* values, int count) override;
    // "vertical": 1 or 0 into the first value; returns 1 (0 for other names).
    int GetProperty(const char* property, float* values, int count) override;
    void SetEncoding(int encoding) override;
    // The selected tab's text; null without a valid selection.
    const char* GetText() override;
    // No part: the group's alignment; part 2: the labels'; others nothing.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    void SetTextOverflow(int mode, const char* part) override;
    int GetTextOverflow(const char* part) override;
    // Character size in pixels; puts overflow back to 0.
    void SetFontSize(int size) override;

    // --- QuvGUINode ---

    void setLength(float length) override;
    // Half tab width / 50.
    float getLength() const override;
    bool handleInput(QuvGUIInput& input) override;
    void setTheme(const QuvTheme* theme) override;
    void applyColor(int part, const osg::Vec4f& rgba) override;
    int getAlphaPart() const override { return 1; }

    // --- QuvGUIItemSelectInterface ---

    void insertItem(int index, const char* text) override;
    void deleteItem(int index) override;
    const char* getItemText(int index) override;
    int getNumItems() override { return static_cast<int>(_tabs.size()); }
    void setSelection(int index) override;
    int getSelection() override { return _selected; }

    // --- QuvTextNodeInterface ---

    int getTextCount() const override { return static_cast<int>(_tabs.size()) + 1; }
    // 0 the label template, i the label of tab i - 1, null beyond.
    osgText::TextBase* getTextDrawable(int index) const override;
    void textSettingsChanged() override { relayout(); }

    // --- QuvTransform::Observer ---

    void boxResolutionChanged(QuvTransform* transform, const QuvBoxTransform::BoxState& state) override;

    // Sizes and places the box, the tabs, their labels and the border.
    void relayout();

protected:
    ~QuvTabGroup() override;

private:
    bool validIndex(int index) const { return index >= 0 && index < static_cast<int>(_tabs.size()); }
    // Labels in part 2's colour, the selected one in part 4's over the highlight.
    void refreshHighlight();
    // Shows the colour on one of the drawn geometries.
    static void colour(osg::Geometry& geometry, const osg::Vec4f& rgba);

    bool _vertical = false;
    int _selected = 0;
    int _overflow = 0;
    int _labelAlignment = 10;
    int _fontSize = 0;
    int _alignment = 4;
    float _length = 1.0f;
    float _halfTabWidth = 50.0f;
    float _halfHeight = 20.0f;
    float _margin = 20.0f / 1.5f;
    osg::ref_ptr<osg::Geode> _tabGeode;
    osg::ref_ptr<osg::Geode> _pickGeode;
    osg::ref_ptr<osg::Geometry> _background;
    osg::ref_ptr<osg::Geometry> _highlight;
    osg::ref_ptr<osg::Geometry> _border;
    osg::ref_ptr<osgText::Text> _template;
    std::vector<osg::ref_ptr<TabItem>> _tabs;
};
