// Creating text drawables, setting their text and the settings every text
// node applies; fonts are in TextFonts.cpp and layout in TextLayout.cpp.

#include "scene/TextUtils.h"

#include "core/FloatToInt.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "platform/text/BidiText.h"
#include "scene/ColorVisitors.h"
#include "scene/TextDrawCallback.h"
#include "scene/TextLockBase.h"

#include <osg/StateSet>

#include <cmath>

namespace TextUtils {

namespace {

QuvOptions* options() { return QuvEngineState::get().options.get(); }

float optionFloat(const char* name, float defaultValue)
{
    QuvOptions* store = options();
    return store ? store->getFloat(name, defaultValue) : defaultValue;
}

TextLockUpdate* lockable(osgText::TextBase* text) { return dynamic_cast<TextLockUpdate*>(text); }

// Runs a held-back layout now.
void flushUpdate(osgText::TextBase* text)
{
    TextLockUpdate* update = lockable(text);
    if (update && update->updatePending)
    {
        update->updatePending = false;
        update->runUpdate();
    }
}

// The API backdrop types 1 to 9 in order.
const osgText::Text::BackdropType kBackdrops[] = {
    osgText::Text::DROP_SHADOW_BOTTOM_RIGHT, osgText::Text::DROP_SHADOW_CENTER_RIGHT,
    osgText::Text::DROP_SHADOW_TOP_RIGHT,    osgText::Text::DROP_SHADOW_BOTTOM_CENTER,
    osgText::Text::DROP_SHADOW_TOP_CENTER,   osgText::Text::DROP_SHADOW_BOTTOM_LEFT,
    osgText::Text::DROP_SHADOW_CENTER_LEFT,  osgText::Text::DROP_SHADOW_TOP_LEFT,
    osgText::Text::OUTLINE};

} // namespace

Settings::Settings() : lineSpacing(getDefaultLineSpacing()), fontName(getDefaultFont()) {}

Settings::Settings(const Settings& other)
    : osg::Referenced(), pixelAligned(other.pixelAligned), encoding(other.encoding), overflow(other.overflow),
      alignment(other.alignment), fontHint(other.fontHint), fontSize(other.fontSize),
      minFitSize(other.minFitSize), maxFitSize(other.maxFitSize), resolutionMode(other.resolutionMode),
      resolutionScale(other.resolutionScale), lineSpacing(other.lineSpacing), fontName(other.fontName)
{
}

ScopedTextLock::ScopedTextLock(osgText::TextBase* text) : _text(text) { lockText(_text); }

ScopedTextLock::~ScopedTextLock() { unlockText(_text); }

osgText::Text* createText()
{
    osg::ref_ptr<LockableText> text = new LockableText;
    text->setStateSet(new osg::StateSet);
    text->setDrawCallback(new TextDrawCallback);
    setFont(text.get(), getDefaultFont(), 0);
    text->setLineSpacing(getDefaultLineSpacing());
    // osgText may hand the drawable a state set of its own with the font.
    text->getOrCreateStateSet()->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    return text.release();
}

osgText::Text3D* createText3D()
{
    osg::ref_ptr<LockableText3D> text = new LockableText3D;
    text->setStateSet(new osg::StateSet);
    text->getOrCreateStyle()->setThicknessRatio(optionFloat("quv.text.thickness", 0.1f));
    setFont(text.get(), getDefaultFont(), 0);
    text->setLineSpacing(getDefaultLineSpacing());
    return text.release();
}

std::string getDefaultFont()
{
    QuvOptions* store = options();
    return store ? store->get("quv.text.font", "arial.ttf") : std::string("arial.ttf");
}

float getDefaultLineSpacing() { return optionFloat("quv.text.line_spacing", 0.0f); }

bool setFont(osgText::TextBase* text, const std::string& name, int hint)
{
    osg::ref_ptr<osgText::Font> font = findFont(name, hint);
    if (!font)
        return false;
    text->setFont(font);
    return true;
}

bool hasNonAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c & 0x80)
            return true;
    return false;
}

void setText(osgText::TextBase* text, const std::string& value, int encoding)
{
    const QuvGlobalState& global = QuvGlobalState::get();
    if (encoding == 0)
        encoding = global.textEncoding;
    if (encoding == 1)
        text->setText(value, osgText::String::ENCODING_UNDEFINED);
    else if (global.bidirectionalText && hasNonAscii(value))
        text->setText(quv::text::reorderForDisplay(value), osgText::String::ENCODING_UTF8);
    else
        text->setText(value, osgText::String::ENCODING_UTF8);
}

void lockText(osgText::TextBase* text)
{
    if (TextLockUpdate* update = lockable(text))
        ++update->lockCount;
}

void unlockText(osgText::TextBase* text)
{
    TextLockUpdate* update = lockable(text);
    if (!update)
        return;
    if (update->lockCount-- == 1 && update->updatePending)
    {
        update->updatePending = false;
        update->runUpdate();
    }
}

void applyCharacterSize(osgText::TextBase* text, int size, const Settings& settings)
{
    ScopedTextLock lock(text);
    text->setCharacterSize(static_cast<float>(size));
    if (settings.resolutionMode == 2)
    {
        const unsigned pixels = quv::truncateToUnsigned(static_cast<float>(size) * settings.resolutionScale);
        text->setFontResolution(pixels, pixels);
    }
    if (settings.pixelAligned && settings.lineSpacing != 0.0f && size != 0)
    {
        const float h = static_cast<float>(size);
        text->setLineSpacing(std::round(settings.lineSpacing * h) / h);
    }
}

void applySettings(osgText::TextBase* text, const std::string& value, const Settings& settings)
{
    ScopedTextLock lock(text);
    applyCharacterSize(text, settings.fontSize, settings);
    setText(text, value, settings.encoding);
    text->setAlignment(static_cast<osgText::TextBase::AlignmentType>(settings.alignment));
    text->setPosition(osg::Vec3(0.0f, 0.0f, 0.0f));
}

unsigned getLineCount(osgText::TextBase* text)
{
    flushUpdate(text);
    return text->getLineCount();
}

const osgText::Text::TextureGlyphQuadMap& getGlyphQuads(osgText::Text* text)
{
    flushUpdate(text);
    return text->getTextureGlyphQuadMap();
}

float getLinesHeight(osgText::TextBase* text, int lines)
{
    if (lines <= 0)
        return 0.0f;
    const float h = text->getCharacterHeight();
    return static_cast<float>(lines) * h + static_cast<float>(lines - 1) * text->getLineSpacing() * h;
}

float getTextHeight(osgText::TextBase* text)
{
    return getLinesHeight(text, static_cast<int>(getLineCount(text)));
}

float getDescent(osgText::TextBase* text) { return text->getCharacterHeight() * 0.166666f; }

int getMaxLines(osgText::TextBase* text, float height)
{
    const float h = text->getCharacterHeight();
    if (h == 0.0f)
        return 0;
    int n = quv::truncateToInt(height / h);
    if (text->getLineSpacing() > 0.0f)
        while (n > 0 && getLinesHeight(text, n) > height)
            --n;
    return n;
}

void setBackdrop(osgText::TextBase* text, int type)
{
    auto* flat = dynamic_cast<osgText::Text*>(text);
    if (!flat)
        return;
    flat->setBackdropType(type >= 1 && type <= 9 ? kBackdrops[type - 1] : osgText::Text::NONE);
}

int getBackdrop(osgText::TextBase* text)
{
    auto* flat = dynamic_cast<osgText::Text*>(text);
    if (!flat)
        return 0;
    for (int type = 1; type <= 9; ++type)
        if (kBackdrops[type - 1] == flat->getBackdropType())
            return type;
    return 0;
}

void setBackdropOffset(osgText::TextBase* text, float offset)
{
    if (auto* flat = dynamic_cast<osgText::Text*>(text))
        flat->setBackdropOffset(offset, offset);
}

float getBackdropOffset(osgText::TextBase* text)
{
    auto* flat = dynamic_cast<osgText::Text*>(text);
    return flat ? flat->getBackdropHorizontalOffset() : 0.0f;
}

void setTextColor(osgText::TextBase* text, float r, float g, float b, int which)
{
    if (which == 0)
        text->setColor(osg::Vec4(r, g, b, text->getColor().a()));
    else if (which == 8)
        if (auto* flat = dynamic_cast<osgText::Text*>(text))
            flat->setBackdropColor(osg::Vec4(r, g, b, flat->getBackdropColor().a()));
}

void getTextColor(osgText::TextBase* text, float* out, int which)
{
    osg::Vec4 color(0.0f, 0.0f, 0.0f, 0.0f);
    if (which == 0)
        color = text->getColor();
    else if (auto* flat = which == 8 ? dynamic_cast<osgText::Text*>(text) : nullptr)
        color = flat->getBackdropColor();
    out[0] = color.r();
    out[1] = color.g();
    out[2] = color.b();
}

void setTextAlpha(osgText::TextBase* text, float alpha)
{
    osg::Vec4 color = text->getColor();
    color.a() = alpha;
    text->setColor(color);
    if (auto* flat = dynamic_cast<osgText::Text*>(text))
    {
        osg::Vec4 backdrop = flat->getBackdropColor();
        backdrop.a() = alpha;
        flat->setBackdropColor(backdrop);
        return;
    }
    makeTransparent(*text->getOrCreateStateSet());
}

} // namespace TextUtils
