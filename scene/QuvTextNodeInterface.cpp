#include "scene/QuvTextNodeInterface.h"

#include "core/FloatToInt.h"
#include "scene/MaskOperation.h"

#include <cmath>

namespace {

constexpr float kResolutionUnit = 252.0f;

} // namespace

QuvTextNodeInterface::QuvTextNodeInterface() : _textSettings(new TextUtils::Settings) {}

QuvTextNodeInterface::QuvTextNodeInterface(TextUtils::Settings* settings) : _textSettings(settings) {}

QuvTextNodeInterface::~QuvTextNodeInterface() = default;

osgText::TextBase* QuvTextNodeInterface::firstDrawable() const
{
    return getTextCount() > 0 ? getTextDrawable(0) : nullptr;
}

void QuvTextNodeInterface::SetEncoding(int encoding) { _textSettings->encoding = encoding; }

int QuvTextNodeInterface::GetEncoding() const { return _textSettings->encoding; }

void QuvTextNodeInterface::SetTextOverflow(int bits)
{
    if (_textSettings->overflow == bits)
        return;
    _textSettings->overflow = bits;
    textSettingsChanged();
}

int QuvTextNodeInterface::GetTextOverflow() const { return _textSettings->overflow; }

void QuvTextNodeInterface::SetFontHint(int hint, int operation)
{
    const int combined = static_cast<int>(applyMaskOperation(static_cast<unsigned>(_textSettings->fontHint),
                                                             static_cast<unsigned>(hint), operation));
    if (combined == _textSettings->fontHint)
        return;
    _textSettings->fontHint = combined;
    const std::string name = _textSettings->fontName;
    SetFont(name.c_str());
}

int QuvTextNodeInterface::GetFontHint() const { return _textSettings->fontHint; }

void QuvTextNodeInterface::SetFont(const char* name)
{
    const TextUtils::Settings& s = *_textSettings;
    int hint = s.fontHint;
    // Nearest filtering only pays on text drawn pixel for pixel.
    if (!(s.pixelAligned && s.resolutionMode == 2 && s.resolutionScale == 1.0f))
        hint &= ~1;
    const std::string fontName = name ? name : "";
    osg::ref_ptr<osgText::Font> font = TextUtils::findFont(fontName, hint);
    if (!font)
        return;
    _textSettings->fontName = fontName;
    forEachDrawable([&](osgText::TextBase* text) { text->setFont(font); });
    textSettingsChanged();
}

const char* QuvTextNodeInterface::GetFont() const { return _textSettings->fontName.c_str(); }

void QuvTextNodeInterface::SetFontSize(int size)
{
    if (_textSettings->resolutionMode == 0)
        _textSettings->resolutionMode = 2;
    _textSettings->fontSize = size;
    forEachDrawable([&](osgText::TextBase* text) { TextUtils::applyCharacterSize(text, size, *_textSettings); });
    textSettingsChanged();
}

int QuvTextNodeInterface::GetFontSize() const { return _textSettings->fontSize; }

void QuvTextNodeInterface::SetResolution(float resolution)
{
    float pixels = 0.0f;
    if (resolution < 0.0f)
    {
        _textSettings->resolutionMode = 2;
        pixels = static_cast<float>(_textSettings->fontSize) * _textSettings->resolutionScale;
    }
    else
    {
        _textSettings->resolutionMode = 1;
        pixels = resolution * kResolutionUnit;
    }
    const unsigned whole = quv::truncateToUnsigned(pixels);
    forEachDrawable([&](osgText::TextBase* text) { text->setFontResolution(whole, whole); });
}

float QuvTextNodeInterface::GetResolution() const
{
    osgText::TextBase* text = firstDrawable();
    return text ? static_cast<float>(text->getFontWidth()) / kResolutionUnit : 0.0f;
}

void QuvTextNodeInterface::SetLineSpacing(float spacing)
{
    _textSettings->lineSpacing = spacing;
    forEachDrawable([&](osgText::TextBase* text) {
        const float h = text->getCharacterHeight();
        if (_textSettings->pixelAligned && h != 0.0f)
            text->setLineSpacing(std::round(h * spacing) / h);
        else
            text->setLineSpacing(spacing);
    });
    textSettingsChanged();
}

float QuvTextNodeInterface::GetLineSpacing() const { return _textSettings->lineSpacing; }

void QuvTextNodeInterface::SetBackdrop(int type)
{
    forEachDrawable([&](osgText::TextBase* text) { TextUtils::setBackdrop(text, type); });
    textSettingsChanged();
}

int QuvTextNodeInterface::GetBackdrop() const
{
    osgText::TextBase* text = firstDrawable();
    return text ? TextUtils::getBackdrop(text) : 0;
}

void QuvTextNodeInterface::SetBackdropOffset(float offset)
{
    forEachDrawable([&](osgText::TextBase* text) { TextUtils::setBackdropOffset(text, offset); });
    textSettingsChanged();
}

float QuvTextNodeInterface::GetBackdropOffset() const
{
    osgText::TextBase* text = firstDrawable();
    return text ? TextUtils::getBackdropOffset(text) : 0.0f;
}

void QuvTextNodeInterface::setPixelAligned(bool aligned)
{
    if (_textSettings->pixelAligned == aligned)
        return;
    _textSettings->pixelAligned = aligned;
    const std::string name = _textSettings->fontName;
    SetFont(name.c_str());
    SetLineSpacing(_textSettings->lineSpacing);
}

void QuvTextNodeInterface::reapplyNearestFont()
{
    if ((_textSettings->fontHint & 1) && _textSettings->pixelAligned)
    {
        const std::string name = _textSettings->fontName;
        SetFont(name.c_str());
    }
}

void QuvTextNodeInterface::setResolutionScale(float scale)
{
    if (_textSettings->resolutionScale == scale)
        return;
    _textSettings->resolutionScale = scale;
    if (_textSettings->resolutionMode == 2)
        forEachDrawable([&](osgText::TextBase* text) {
            const unsigned pixels = quv::truncateToUnsigned(text->getCharacterHeight() * scale);
            text->setFontResolution(pixels, pixels);
        });
    reapplyNearestFont();
}

void QuvTextNodeInterface::setResolutionMode(int mode)
{
    if (_textSettings->resolutionMode == mode)
        return;
    _textSettings->resolutionMode = mode;
    reapplyNearestFont();
}
