#pragma once
// TextUtils: the text machinery below text nodes and text-bearing widgets.
// It makes lockable text drawables, sets their text (reordering
// bidirectional text for display), finds and caches fonts, applies size and
// resolution, lays text out inside a rectangle and finds a text cursor.
// Main thread only.
//
// Fonts are cached in the scene graph's object cache under
// "FontCache:<hint>:<name as asked>" and, for the nearest-filtered variant,
// "NearestFilterFont:<file in lower case>". Font hint bits: 1 nearest
// filtering, 2 bold, 4 italic.

#include <osg/Referenced>
#include <osg/Vec2>
#include <osg/ref_ptr>
#include <osgText/Font>
#include <osgText/Text>
#include <osgText/Text3D>

#include <string>

namespace TextUtils {

// The font and typesetting settings of one text node or widget, shared by
// its clones.
struct Settings : public osg::Referenced
{
    // Line spacing and font name from "quv.text.line_spacing" and
    // "quv.text.font"; everything else at its default.
    Settings();
    Settings(const Settings& other);

    bool pixelAligned = false;   // snap positions, spacing and centred glyphs (set by a layout box)
    int encoding = 0;            // 0 the engine's, 1 ASCII, 2 UTF-8
    int overflow = 0;            // box rules: 1 fit, 2 wrap, 4 cut, 8 drop lines
    int alignment = 9;           // osgText alignment (9 LEFT_BASE_LINE)
    int fontHint = 0;            // 1 nearest filtering, 2 bold, 4 italic
    int fontSize = 1;            // character height in scene units
    int minFitSize = 10;         // smallest size the fit rule shrinks to
    int maxFitSize = 50;         // largest size the fit rule grows to
    int resolutionMode = 0;      // 0 unset, 1 fixed, 2 follows size times scale
    float resolutionScale = 1.0f; // handed down by the layout box
    float lineSpacing = 0.0f;    // extra space between lines, in character heights
    std::string fontName;        // the name last applied successfully

protected:
    ~Settings() override = default;
};

// Holds a drawable's glyph layout back for its lifetime (lockText/unlockText).
class ScopedTextLock
{
public:
    explicit ScopedTextLock(osgText::TextBase* text);
    ~ScopedTextLock();
    ScopedTextLock(const ScopedTextLock&) = delete;
    ScopedTextLock& operator=(const ScopedTextLock&) = delete;

private:
    osgText::TextBase* _text;
};

// A lockable flat text in the transparent bin with the depth-write draw
// callback, the default font and the default line spacing.
osgText::Text* createText();
// A lockable 3D text (state set without hint), thickness "quv.text.thickness"
// (default 0.1), the default font and line spacing.
osgText::Text3D* createText3D();
// "quv.text.font", or "arial.ttf".
std::string getDefaultFont();
// "quv.text.line_spacing", or 0.
float getDefaultLineSpacing();

// Sets the found font on the drawable; false (nothing changed) when none is found.
bool setFont(osgText::TextBase* text, const std::string& name, int hint);
// The font for a ";"-separated list of file or face names and the hint;
// null after "** ERROR: Failed to find font '<name>'" when no entry gives one.
osg::ref_ptr<osgText::Font> findFont(const std::string& name, int hint);

// Sets the text in the encoding (0 the engine's, 1 bytes as characters,
// otherwise UTF-8); non-ASCII UTF-8 is reordered for display while the
// engine's bidirectional switch is on.
void setText(osgText::TextBase* text, const std::string& value, int encoding);
// True when any byte has its high bit set.
bool hasNonAscii(const std::string& text);

// One more lock on a lockable drawable; others are left alone.
void lockText(osgText::TextBase* text);
// One lock less; the last one runs a held-back layout.
void unlockText(osgText::TextBase* text);

// Character size, the automatic font resolution and the pixel-aligned line
// spacing for the size, under one lock.
void applyCharacterSize(osgText::TextBase* text, int size, const Settings& settings);
// Size, text, alignment and position (0, 0, 0) from the settings, under one lock.
void applySettings(osgText::TextBase* text, const std::string& value, const Settings& settings);

// The number of lines after any held-back layout.
unsigned getLineCount(osgText::TextBase* text);
// The glyph quads after any held-back layout.
const osgText::Text::TextureGlyphQuadMap& getGlyphQuads(osgText::Text* text);
// Height of that many lines with the drawable's size and spacing; 0 for none.
float getLinesHeight(osgText::TextBase* text, int lines);
// Height of all the drawable's lines.
float getTextHeight(osgText::TextBase* text);
// Depth of the descenders below the base line.
float getDescent(osgText::TextBase* text);
// How many lines fit in the height; 0 when the character height is 0.
int getMaxLines(osgText::TextBase* text, float height);

// Fits, wraps, cuts and trims the text to the rectangle (left, bottom,
// right, top) by the settings' overflow bits and places it by their alignment.
void layoutText(osgText::TextBase* text, const std::string& value, const float rect[4],
                const Settings& settings);
// The position before character n of the drawable's text.
osg::Vec2 getCursorPosition(osgText::Text* text, int n);

// API backdrop types: 0 none, 1..8 drop shadows, 9 outline; flat text only.
void setBackdrop(osgText::TextBase* text, int type);
// The API backdrop type; 0 for 3D text.
int getBackdrop(osgText::TextBase* text);
// Sets both offsets; flat text only.
void setBackdropOffset(osgText::TextBase* text, float offset);
// The horizontal offset; 0 for 3D text.
float getBackdropOffset(osgText::TextBase* text);

// which 0: the text colour, 8: the backdrop colour of flat text; alpha kept.
void setTextColor(osgText::TextBase* text, float r, float g, float b, int which);
// Red, green and blue of the same colours; (0, 0, 0) for any other which.
void getTextColor(osgText::TextBase* text, float* out, int which);
// The alpha of the text colour and the flat backdrop; 3D text turns transparent.
void setTextAlpha(osgText::TextBase* text, float alpha);

} // namespace TextUtils
