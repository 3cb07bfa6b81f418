#include "gui/QuvTheme.h"

#include "core/QuvOptions.h"

#include <osg/ref_ptr>

namespace {

struct Slot
{
    const char* key;
    osg::Vec4f defaultColor;
    // Tried in order when the colour is unset; -1 ends the chain (base colours have none).
    int fallback[2];
};

const Slot kSlots[QuvTheme::SlotCount] = {
    {"quv.theme.border", {0.77f, 0.77f, 0.77f, 1.0f}, {-1, -1}},
    {"quv.theme.text", {0.27f, 0.27f, 0.27f, 1.0f}, {-1, -1}},
    {"quv.theme.back", {0.95f, 0.95f, 0.95f, 1.0f}, {-1, -1}},
    {"quv.theme.darkBack", {0.85f, 0.85f, 0.85f, 1.0f}, {QuvTheme::Back, -1}},
    {"quv.theme.lightBack", {1.0f, 1.0f, 1.0f, 1.0f}, {QuvTheme::Back, -1}},
    {"quv.theme.highBack", {0.12f, 0.55f, 0.84f, 1.0f}, {QuvTheme::Back, -1}},
    {"quv.theme.highText", {1.0f, 1.0f, 1.0f, 1.0f}, {QuvTheme::Text, -1}},
    {"quv.theme.highBorder", {0.12f, 0.55f, 0.84f, 1.0f}, {QuvTheme::Border, -1}},
    {"quv.theme.activeBack", {0.95f, 0.95f, 0.95f, 1.0f}, {QuvTheme::Back, -1}},
    {"quv.theme.activeText", {0.12f, 0.55f, 0.84f, 1.0f}, {QuvTheme::Text, -1}},
    {"quv.theme.activeBorder", {0.12f, 0.55f, 0.84f, 1.0f}, {QuvTheme::Border, -1}},
    {"quv.theme.inactiveBack", {0.9f, 0.9f, 0.9f, 1.0f}, {QuvTheme::Back, -1}},
    {"quv.theme.inactiveText", {0.7f, 0.7f, 0.7f, 1.0f}, {QuvTheme::Text, -1}},
    {"quv.theme.inactiveBorder", {0.7f, 0.7f, 0.7f, 1.0f}, {QuvTheme::Border, -1}},
    {"quv.theme.inactiveHighBack", {0.7f, 0.7f, 0.7f, 1.0f}, {QuvTheme::HighBack, QuvTheme::Back}},
    {"quv.theme.inactiveHighText", {0.9f, 0.9f, 0.9f, 1.0f}, {QuvTheme::HighText, QuvTheme::Text}},
    {"quv.theme.inactiveHighBorder", {0.7f, 0.7f, 0.7f, 1.0f}, {QuvTheme::HighBorder, QuvTheme::Border}},
    {"quv.theme.hoverBack", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::ActiveBack, QuvTheme::Back}},
    {"quv.theme.hoverText", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::ActiveText, QuvTheme::Text}},
    {"quv.theme.hoverBorder", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::ActiveBorder, QuvTheme::Border}},
    {"quv.theme.hoverHighBack", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::HighBack, QuvTheme::Back}},
    {"quv.theme.hoverHighText", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::HighText, QuvTheme::Text}},
    {"quv.theme.hoverHighBorder", {-1.0f, -1.0f, -1.0f, -1.0f}, {QuvTheme::HighBorder, QuvTheme::Border}},
};

} // namespace

QuvTheme::QuvTheme() { setDefaults(); }

QuvTheme::QuvTheme(const QuvTheme& other) : quv::Referenced()
{
    *this = other;
}

QuvTheme& QuvTheme::operator=(const QuvTheme& other)
{
    for (int i = 0; i < SlotCount; ++i)
        _colors[i] = other._colors[i];
    return *this;
}

QuvTheme::~QuvTheme() = default;

QuvTheme& QuvTheme::get()
{
    // One reference held to process exit.
    static osg::ref_ptr<QuvTheme> theme = new QuvTheme;
    return *theme;
}

void QuvTheme::setDefaults()
{
    for (int i = 0; i < SlotCount; ++i)
        _colors[i] = kSlots[i].defaultColor;
}

void QuvTheme::setFromOptions(const QuvOptions* options)
{
    if (!options)
        return;
    for (int i = 0; i < SlotCount; ++i)
    {
        // Read aside: a value that stops short must leave the colour whole.
        float rgba[4];
        if (options->getFloats(kSlots[i].key, rgba, 4))
            _colors[i].set(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
}

void QuvTheme::setColor(int index, float r, float g, float b, float a)
{
    if (index >= 0 && index < ColorCount)
        _colors[index].set(r, g, b, a);
}

void QuvTheme::getColor(int index, float* rgba) const
{
    if (!rgba)
        return;
    const osg::Vec4f color =
        index >= 0 && index < ColorCount ? resolved(static_cast<Index>(index)) : osg::Vec4f(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i)
        rgba[i] = color[i];
}

osg::Vec4f QuvTheme::resolved(Index index) const
{
    const osg::Vec4f& own = _colors[index];
    if (!isUnset(own))
        return own;
    const int* chain = kSlots[index].fallback;
    if (chain[0] < 0)
        return own;
    if (chain[1] < 0 || !isUnset(_colors[chain[0]]))
        return _colors[chain[0]];
    return _colors[chain[1]];
}

const char* QuvTheme::optionKey(Index index)
{
    return index >= 0 && index < SlotCount ? kSlots[index].key : "";
}
