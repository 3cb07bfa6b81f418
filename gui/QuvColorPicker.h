#pragma once
// QuvColorPicker: node kind 20, a widget with four named parts
// ("box_background", "box_border", "box_color", "box_arrow") and a stored
// colour. It keeps a size from a font size and a length like the other
// text-sized widgets and takes and gives up the focus like a drop list that
// never opens. Nothing lays its parts out: every corner stays at the node
// origin, so it draws nothing of size, and no operation sets or reports its
// colour.

#include "gui/QuvGUINode.h"

class QuvColorPicker : public QuvGUINode
{
public:
    QuvColorPicker();

    float getHalfWidth() const { return _halfWidth; }
    float getHalfHeight() const { return _halfHeight; }

    // 20.
    int GetType() const override;
    // Stores the alignment whatever the part; the size is computed again.
    void SetAlignment(int alignment, const char* part) override;
    int GetAlignment(const char* part) override;
    void SetFontSize(int size) override;
    // Ignored for 0 or less.
    void setLength(float length) override;
    // Half width / (half height x 7.5).
    float getLength() const override;
    // Takes the focus on a press of button 1 on it; while focused, a press
    // outside gives it up and goes on, the release of Escape gives it up,
    // other keys are consumed.
    bool handleInput(QuvGUIInput& input) override;

protected:
    ~QuvColorPicker() override;

private:
    // Half height 20 (font size / 1.5 with one), half width 7.5 x half height x length.
    void updateSize();

    int _fontSize = 0;
    int _alignment = 4;
    float _length = 1.0f;
    float _halfWidth = 150.0f;
    float _halfHeight = 20.0f;
    osg::Vec4f _color{0.0f, 0.0f, 0.0f, 1.0f};
};
