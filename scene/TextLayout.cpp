// Laying text out inside a rectangle (fit, wrap, cut, drop lines, place) and
// finding the position of a text cursor.

#include "scene/TextUtils.h"

#include "core/FloatToInt.h"

#include <osgText/Glyph>

#include <algorithm>
#include <cmath>
#include <vector>

namespace TextUtils {

namespace {

struct Character
{
    unsigned code;
    float advance;
};
using Characters = std::vector<Character>;

float boundWidth(osgText::TextBase* text)
{
    const osg::BoundingBox& bound = text->getBoundingBox();
    return bound.valid() ? bound.xMax() - bound.xMin() : 0.0f;
}

bool isSpace(unsigned code) { return code == ' '; }
bool isBreakSpace(unsigned code) { return code == ' ' || code < 32; }

// The drawable's characters with their advances in the current font and
// resolution; characters without a glyph advance 0.
Characters charactersOf(osgText::TextBase* text)
{
    Characters characters;
    osgText::Font* font = const_cast<osgText::Font*>(text->getFont());
    const osgText::FontResolution resolution(text->getFontWidth(), text->getFontHeight());
    const float width = text->getCharacterHeight() / text->getCharacterAspectRatio();
    for (unsigned code : text->getText())
    {
        osgText::Glyph* glyph = font && code != '\n' ? font->getGlyph(resolution, code) : nullptr;
        characters.push_back({code, glyph ? width * glyph->getHorizontalAdvance() : 0.0f});
    }
    return characters;
}

std::string utf8Of(const Characters& characters)
{
    osgText::String text;
    for (const Character& c : characters)
        text.push_back(c.code);
    return text.createUTF8EncodedString();
}

float widthOf(Characters::const_iterator first, Characters::const_iterator last)
{
    float width = 0.0f;
    for (; first != last; ++first)
        width += first->advance;
    return width;
}

// Breaks lines wider than the width at the last space, after the last
// hyphen, or before the character that overflows.
Characters wrapped(const Characters& characters, float width)
{
    Characters out;
    size_t lineStart = 0;
    float lineWidth = 0.0f;
    for (const Character& c : characters)
    {
        if (c.code == '\n')
        {
            out.push_back(c);
            lineStart = out.size();
            lineWidth = 0.0f;
            continue;
        }
        if (lineWidth + c.advance > width && out.size() > lineStart)
        {
            size_t breakAt = out.size();
            for (size_t i = out.size(); i-- > lineStart;)
                if (isBreakSpace(out[i].code))
                {
                    breakAt = i;
                    break;
                }
            if (breakAt == out.size())
                for (size_t i = out.size(); i-- > lineStart;)
                    if (out[i].code == '-')
                    {
                        breakAt = i + 1;
                        break;
                    }
            out.insert(out.begin() + static_cast<long>(breakAt), Character{'\n', 0.0f});
            lineStart = breakAt + 1;
            size_t spaces = lineStart;
            while (spaces < out.size() && isSpace(out[spaces].code))
                ++spaces;
            out.erase(out.begin() + static_cast<long>(lineStart), out.begin() + static_cast<long>(spaces));
            lineWidth = widthOf(out.begin() + static_cast<long>(lineStart), out.end());
            if (isSpace(c.code) && out.size() == lineStart)
                continue;
        }
        out.push_back(c);
        lineWidth += c.advance;
    }
    return out;
}

// Deletes what overflows the width from every line.
Characters cut(const Characters& characters, float width)
{
    Characters out;
    float lineWidth = 0.0f;
    bool overflowed = false;
    for (const Character& c : characters)
    {
        if (c.code == '\n')
        {
            out.push_back(c);
            lineWidth = 0.0f;
            overflowed = false;
            continue;
        }
        lineWidth += c.advance;
        overflowed = overflowed || lineWidth > width;
        if (!overflowed)
            out.push_back(c);
    }
    return out;
}

// The first n lines of the text.
Characters firstLines(const Characters& characters, int n)
{
    Characters out;
    for (const Character& c : characters)
    {
        if (c.code == '\n' && --n <= 0)
            break;
        out.push_back(c);
    }
    return out;
}

void fitToBox(osgText::TextBase* text, float W, float H, const Settings& settings)
{
    const float w0 = boundWidth(text);
    const float h0 = getTextHeight(text);
    if (w0 == 0.0f || h0 == 0.0f)
        return;
    const float rw = W / w0;
    const float rh = H / h0;
    const int scaled = quv::truncateToInt(static_cast<float>(settings.fontSize) * std::min(rw, rh) * 0.95f);
    int applied = settings.fontSize;
    for (int i = 0; i < 3; ++i)
    {
        int size = 0;
        if (rw < 1.0f || rh < 1.0f)
            size = std::max(std::min(settings.fontSize, settings.minFitSize), scaled - i);
        else if (rw > 1.0f && rh > 1.0f)
            size = std::min(scaled - i, std::max(settings.maxFitSize, settings.fontSize));
        else
            return;
        if (size == applied)
            return;
        applyCharacterSize(text, size, settings);
        applied = size;
        if (W >= boundWidth(text) && H >= getTextHeight(text))
            return;
    }
}

void wrapAndCut(osgText::TextBase* text, float W, const Settings& settings)
{
    if (!(W < boundWidth(text)))
        return;
    Characters characters = charactersOf(text);
    if (settings.overflow & 2)
    {
        characters = wrapped(characters, W);
        setText(text, utf8Of(characters), settings.encoding);
    }
    if (settings.overflow & 4)
    {
        const Characters shortened = cut(characters, W);
        if (shortened.size() != text->getText().size())
            setText(text, utf8Of(shortened), settings.encoding);
    }
}

void dropLines(osgText::TextBase* text, float H, const Settings& settings)
{
    if (!(H < getTextHeight(text)))
        return;
    const int n = getMaxLines(text, H);
    setText(text, n > 0 ? utf8Of(firstLines(charactersOf(text), n)) : std::string(), settings.encoding);
}

// Moves each glyph quad (four corners, first corner first) by the rounding
// of its first corner, so that centred text stays on whole units.
void snapGlyphs(osgText::Text* text)
{
    getGlyphQuads(text);
    osg::Vec3Array* coords = text->getCoords().get();
    if (!coords)
        return;
    for (size_t i = 0; i + 3 < coords->size(); i += 4)
    {
        const osg::Vec3 first = (*coords)[i];
        const osg::Vec3 shift(std::round(first.x()) - first.x(), std::round(first.y()) - first.y(), 0.0f);
        for (size_t k = i; k < i + 4; ++k)
            (*coords)[k] += shift;
    }
    coords->dirty();
    text->dirtyBound();
}

} // namespace

void layoutText(osgText::TextBase* text, const std::string& value, const float rect[4], const Settings& settings)
{
    const float left = rect[0], bottom = rect[1], right = rect[2], top = rect[3];
    const float W = right - left;
    const float H = top - bottom;
    {
        ScopedTextLock lock(text);
        applyCharacterSize(text, settings.fontSize, settings);
        setText(text, value, settings.encoding);
    }
    if (settings.overflow & 1)
        fitToBox(text, W, H, settings);
    if (settings.overflow & 6)
        wrapAndCut(text, W, settings);
    if (settings.overflow & 8)
        dropLines(text, H, settings);

    const float t = getTextHeight(text);
    const float d = getDescent(text);
    const float centreX = (left + right) / 2.0f;
    const float centreY = (bottom + top) / 2.0f - t / 2.0f + d;
    const float topY = top - t + d;
    const float bottomY = bottom + d;
    using Base = osgText::TextBase;
    Base::AlignmentType used = Base::LEFT_BOTTOM_BASE_LINE;
    float x = left;
    float y = bottomY;
    switch (settings.alignment)
    {
    case 0: y = topY; break;
    case 1: y = centreY; break;
    case 3: used = Base::CENTER_BOTTOM_BASE_LINE; x = centreX; y = topY; break;
    case 4: used = Base::CENTER_BOTTOM_BASE_LINE; x = centreX; y = centreY; break;
    case 5: case 10: case 13: used = Base::CENTER_BOTTOM_BASE_LINE; x = centreX; break;
    case 6: used = Base::RIGHT_BOTTOM_BASE_LINE; x = right; y = topY; break;
    case 7: used = Base::RIGHT_BOTTOM_BASE_LINE; x = right; y = centreY; break;
    case 8: case 11: case 14: used = Base::RIGHT_BOTTOM_BASE_LINE; x = right; break;
    default: break;
    }
    if (settings.pixelAligned)
    {
        x = std::round(x);
        y = std::round(y);
    }
    text->setAlignment(used);
    text->setPosition(osg::Vec3(x, y, 0.0f));
    auto* flat = dynamic_cast<osgText::Text*>(text);
    if (settings.pixelAligned && used == Base::CENTER_BOTTOM_BASE_LINE && flat)
        snapGlyphs(flat);
}

osg::Vec2 getCursorPosition(osgText::Text* text, int n)
{
    float x = text->getPosition().x();
    float y = text->getPosition().y();
    const int lines = static_cast<int>(getLineCount(text));
    const osgText::String& chars = text->getText();
    const int count = static_cast<int>(chars.size());
    int k = 0;
    if (lines >= 2)
        for (int i = 0; i < std::min(n, count); ++i)
            k += chars[static_cast<size_t>(i)] == '\n' ? 1 : 0;
    const float d = getDescent(text);
    const int after = lines - (k + 1);
    switch (text->getAlignment())
    {
    case 0: case 3: case 6: y -= getLinesHeight(text, k + 1); break;
    case 1: case 4: case 7: y += getLinesHeight(text, after) - getTextHeight(text) / 2.0f; break;
    case 2: case 5: case 8: y += getLinesHeight(text, after); break;
    case 12: case 13: case 14: y += getLinesHeight(text, after) - d; break;
    case 9: case 10: case 11: y -= getLinesHeight(text, k) + d; break;
    default: break;
    }
    const osgText::Text::TextureGlyphQuadMap& quads = getGlyphQuads(text);
    const osg::Vec3Array* coords = text->getCoords().get();
    if (count == 0 || quads.empty() || !coords)
        return osg::Vec2(x, y);
    const osgText::Text::GlyphQuads& first = quads.begin()->second;
    const osg::DrawElements* corners = first._primitives.get();
    const size_t glyphs = first.getGlyphs().size();
    if (glyphs == 0 || !corners)
        return osg::Vec2(x, y);
    // Each glyph adds six indices to its set, the first being its first
    // corner; the text's matrix places the corners at its position.
    auto cornerX = [&](size_t glyph) {
        return ((*coords)[corners->index(static_cast<unsigned>(glyph * 6))] * text->getMatrix()).x();
    };
    if (n == k || n == 0 || (n > 0 && n <= count && chars[static_cast<size_t>(n - 1)] == '\n'))
        return osg::Vec2(cornerX(0), y);
    const size_t g = std::min(static_cast<size_t>(std::max(n - k - 1, 0)), glyphs - 1);
    const float width = text->getCharacterHeight() / text->getCharacterAspectRatio();
    return osg::Vec2(cornerX(g) + width * first.getGlyphs()[g]->getHorizontalAdvance(), y);
}

} // namespace TextUtils
