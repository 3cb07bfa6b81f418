// Text laid out inside a rectangle: fit, wrap, cut, drop lines, placement,
// glyph snapping and the text cursor.

#include "scene/TextUtils.h"
#include "tests/scene/SceneEngine.h"

#include <osgText/Glyph>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using quvtest::engine;

class TextLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine();
        _settings = new TextUtils::Settings;
        _settings->fontName = "arial.ttf";
        _settings->fontSize = 10;
        _settings->lineSpacing = 0.0f;
        _text = TextUtils::createText();
        _text->setLineSpacing(0.0f);
    }

    // The width of the text at the size, laid out alone.
    float widthOf(const std::string& value, int size)
    {
        osg::ref_ptr<osgText::Text> probe = TextUtils::createText();
        probe->setCharacterSize(static_cast<float>(size));
        probe->setText(value);
        const osg::BoundingBox& bound = probe->getBoundingBox();
        return bound.xMax() - bound.xMin();
    }

    // The sum of the characters' advances at the size, as the line breaking counts them.
    float advanceOf(const std::string& value, int size)
    {
        osg::ref_ptr<osgText::Text> probe = TextUtils::createText();
        osgText::Font* font = const_cast<osgText::Font*>(probe->getFont());
        const osgText::FontResolution resolution(probe->getFontWidth(), probe->getFontHeight());
        float sum = 0.0f;
        for (char c : value)
            sum += font->getGlyph(resolution, static_cast<unsigned char>(c))->getHorizontalAdvance();
        return sum * static_cast<float>(size);
    }

    void layout(const std::string& value, float left, float bottom, float right, float top)
    {
        const float rect[4] = {left, bottom, right, top};
        TextUtils::layoutText(_text.get(), value, rect, *_settings);
    }

    std::string shown() const { return _text->getText().createUTF8EncodedString(); }

    osg::ref_ptr<TextUtils::Settings> _settings;
    osg::ref_ptr<osgText::Text> _text;
};

TEST_F(TextLayout, WrapCutAndDropShapeTheTextToTheBox)
{
    const float hello = advanceOf("Hello", 10);
    const float abc = advanceOf("ab-c", 10);
    const float space = advanceOf(" ", 10);
    const struct
    {
        int overflow;
        const char* text;
        float width;
        float height;
        const char* expected;
    } cases[] = {
        {2, "Hello World", advanceOf("World", 10) + 0.1f, 100.0f, "Hello\nWorld"},
        {2, "ab-cd", abc + 0.1f, 100.0f, "ab-\ncd"},
        {4, "Hello World", hello + space / 2.0f, 100.0f, "Hello"},
        {4, "Hello World\nab", hello + space / 2.0f, 100.0f, "Hello\nab"},
        {8, "a\nb\nc\nd\ne", 100.0f, 25.0f, "a\nb"},
        {8, "a\nb\nc\nd\ne", 100.0f, 5.0f, ""},
    };
    for (const auto& c : cases)
    {
        _settings->overflow = c.overflow;
        layout(c.text, 0.0f, 0.0f, c.width, c.height);
        EXPECT_EQ(c.expected, shown()) << c.overflow << " " << c.text;
    }
}

TEST_F(TextLayout, FitScalesBetweenTheLimits)
{
    _settings->overflow = 1;
    const struct
    {
        int size;
        float widthFactor;  // box width over the text's width at its size
        float heightFactor; // box height over one line at its size
        float expected;
    } cases[] = {
        {40, 0.5f, 1.0f, 19.0f},    // int(40 × 0.5 × 0.95)
        {40, 0.5f, 0.025f, 10.0f},  // never below min(size, 10)
        {8, 0.25f, 1.0f, 8.0f},     // min(size, 10) is the size itself
        {10, 100.0f, 100.0f, 50.0f}, // grows up to the largest fit size
    };
    for (const auto& c : cases)
    {
        _settings->fontSize = c.size;
        const float w0 = widthOf("Hello", c.size);
        layout("Hello", 0.0f, 0.0f, w0 * c.widthFactor, static_cast<float>(c.size) * c.heightFactor);
        EXPECT_FLOAT_EQ(c.expected, _text->getCharacterHeight()) << c.size << " " << c.widthFactor;
        EXPECT_EQ(c.size, _settings->fontSize);
    }
}

TEST_F(TextLayout, AnEmptyTextIsNotFitted)
{
    _settings->overflow = 1 | 8;
    _settings->lineSpacing = 0.5f;
    layout("", 0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_FLOAT_EQ(10.0f, _text->getCharacterHeight());
    EXPECT_FLOAT_EQ(0.0f, TextUtils::getTextHeight(_text.get()));
    EXPECT_EQ(0, TextUtils::getMaxLines(_text.get(), 0.0f));
}

TEST_F(TextLayout, AlignmentPlacesTheTextInTheBox)
{
    const float d = 10.0f * 0.166666f;
    const struct
    {
        int alignment;
        osgText::TextBase::AlignmentType used;
        float x, y;
    } cases[] = {
        {0, osgText::TextBase::LEFT_BOTTOM_BASE_LINE, 0.0f, 90.0f + d},
        {4, osgText::TextBase::CENTER_BOTTOM_BASE_LINE, 100.0f, 45.0f + d},
        {8, osgText::TextBase::RIGHT_BOTTOM_BASE_LINE, 200.0f, d},
    };
    for (const auto& c : cases)
    {
        _settings->alignment = c.alignment;
        layout("Hi", 0.0f, 0.0f, 200.0f, 100.0f);
        EXPECT_EQ(c.used, _text->getAlignment()) << c.alignment;
        EXPECT_NEAR(c.x, _text->getPosition().x(), 1e-4) << c.alignment;
        EXPECT_NEAR(c.y, _text->getPosition().y(), 1e-4) << c.alignment;
    }
}

TEST_F(TextLayout, PixelAlignedCentredGlyphsStartOnWholeUnits)
{
    _settings->pixelAligned = true;
    _settings->alignment = 13;
    layout("Hello", 0.0f, 0.0f, 201.0f, 100.0f);
    EXPECT_EQ(osg::Vec3(101.0f, 2.0f, 0.0f), _text->getPosition());
    const osg::Vec3Array* coords = _text->getCoords().get();
    ASSERT_TRUE(coords);
    ASSERT_GE(coords->size(), 20u);
    for (size_t i = 0; i + 3 < coords->size(); i += 4)
    {
        EXPECT_EQ(std::round((*coords)[i].x()), (*coords)[i].x()) << i;
        EXPECT_EQ(std::round((*coords)[i].y()), (*coords)[i].y()) << i;
    }
}

TEST_F(TextLayout, TheCursorOfALeftTopTextStartsOneLineBelowIt)
{
    _text->setCharacterSize(10.0f);
    _text->setAlignment(osgText::TextBase::LEFT_TOP);
    _text->setPosition(osg::Vec3(5.0f, 50.0f, 0.0f));
    _text->setText("Hello");
    const osg::Vec2 start = TextUtils::getCursorPosition(_text.get(), 0);
    EXPECT_FLOAT_EQ(40.0f, start.y());
    const osg::Vec2 after = TextUtils::getCursorPosition(_text.get(), 5);
    EXPECT_GT(after.x(), start.x());
    EXPECT_NEAR(widthOf("Hello", 10), after.x() - start.x(), 1.0f);
}

} // namespace
