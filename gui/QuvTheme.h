#pragma once
// QuvTheme: the colours every GUI widget takes its look from: 17 indexed
// colours (borders, texts and backgrounds in the normal, highlighted, active
// and inactive states) and six hover colours reached only by name.
//
// A colour whose red is below zero is unset. The three base colours (border,
// text, back) are answered as stored; every other unset colour is answered as
// its fallback (a hover colour tries a second colour before the base one).
// Stored values stay unset; only the readers apply the fallback.
//
// The engine-wide theme (get) is filled with the defaults on first use and
// read from the "quv.theme." options once, at engine start. Further themes
// live by their reference count and may be handed to single widgets.
// Main thread only.

#include "core/Referenced.h"

#include <osg/Vec4f>

class QuvOptions;

class QuvTheme : public quv::Referenced
{
public:
    // Indexed colours, in the order of the theme's table.
    enum Index
    {
        Border,
        Text,
        Back,
        DarkBack,
        LightBack,
        HighBack,
        HighText,
        HighBorder,
        ActiveBack,
        ActiveText,
        ActiveBorder,
        InactiveBack,
        InactiveText,
        InactiveBorder,
        InactiveHighBack,
        InactiveHighText,
        InactiveHighBorder,
        ColorCount, // the hover colours follow; they have no public index
        HoverBack = ColorCount,
        HoverText,
        HoverBorder,
        HoverHighBack,
        HoverHighText,
        HoverHighBorder,
        SlotCount
    };

    // Reference count 0, the default colours.
    QuvTheme();
    // The 23 colours; the count starts at 0.
    QuvTheme(const QuvTheme& other);
    // Copies the 23 colours; the count stays.
    QuvTheme& operator=(const QuvTheme& other);

    // The engine-wide theme, made with the defaults on first use and kept to
    // process exit.
    static QuvTheme& get();

    // Whether the colour is unset: its red is below zero.
    static bool isUnset(const osg::Vec4f& color) { return color.r() < 0.0f; }

    // The built-in colours in all 23 slots.
    void setDefaults();
    // Each colour whose option ("quv.theme.border", ...) holds four numbers
    // takes them; other colours keep their value. Null does nothing.
    void setFromOptions(const QuvOptions* options);
    // Stores the colour of index 0-16 unchanged; other indices do nothing.
    void setColor(int index, float r, float g, float b, float a);
    // Writes the colour of index 0-16 with its fallback; 0, 0, 0, 0 for other
    // indices. A null rgba writes nothing.
    void getColor(int index, float* rgba) const;

    // The colour of any slot (hover ones included) with its fallback.
    osg::Vec4f resolved(Index index) const;
    // The stored value of any slot, unset or not.
    const osg::Vec4f& stored(Index index) const { return _colors[index]; }
    // Stores the value of any slot unchanged.
    void store(Index index, float r, float g, float b, float a) { _colors[index].set(r, g, b, a); }

    // The option key of a slot ("quv.theme.border", ...).
    static const char* optionKey(Index index);

#define QUV_THEME_COLOR(Name)                                                                                \
    osg::Vec4f get##Name##Color() const { return resolved(Name); }                                          \
    void set##Name##Color(float r, float g, float b, float a) { store(Name, r, g, b, a); }
    QUV_THEME_COLOR(Border)
    QUV_THEME_COLOR(Text)
    QUV_THEME_COLOR(Back)
    QUV_THEME_COLOR(DarkBack)
    QUV_THEME_COLOR(LightBack)
    QUV_THEME_COLOR(HighBack)
    QUV_THEME_COLOR(HighText)
    QUV_THEME_COLOR(HighBorder)
    QUV_THEME_COLOR(ActiveBack)
    QUV_THEME_COLOR(ActiveText)
    QUV_THEME_COLOR(ActiveBorder)
    QUV_THEME_COLOR(InactiveBack)
    QUV_THEME_COLOR(InactiveText)
    QUV_THEME_COLOR(InactiveBorder)
    QUV_THEME_COLOR(InactiveHighBack)
    QUV_THEME_COLOR(InactiveHighText)
    QUV_THEME_COLOR(InactiveHighBorder)
    QUV_THEME_COLOR(HoverBack)
    QUV_THEME_COLOR(HoverText)
    QUV_THEME_COLOR(HoverBorder)
    QUV_THEME_COLOR(HoverHighBack)
    QUV_THEME_COLOR(HoverHighText)
    QUV_THEME_COLOR(HoverHighBorder)
#undef QUV_THEME_COLOR

private:
    // Released through the reference count only.
    ~QuvTheme() override;

    osg::Vec4f _colors[SlotCount];
};
