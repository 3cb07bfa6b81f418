#include "gui/ShortenText.h"

#include "core/QuvGlobalState.h"
#include "scene/TextUtils.h"

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Drops the last code point: its lead byte and at most three continuation
// bytes, so a stray continuation byte never eats more than one character.
void dropLastCodePoint(std::string& text)
{
    std::size_t start = text.size() - 1;
    while (start > 0 && isContinuationByte(text[start]) && text.size() - start < 4)
        --start;
    text.erase(start);
}

} // namespace

float textWidth(osgText::TextBase* drawable)
{
    const osg::BoundingBox& bound = drawable->getBoundingBox();
    return bound.valid() ? bound.xMax() - bound.xMin() : 0.0f;
}

void shortenTextToWidth(std::string& text, int encoding, osgText::TextBase* drawable, float maxWidth)
{
    if (!drawable)
        return;
    const int used = encoding == 0 ? QuvGlobalState::get().textEncoding : encoding;
    while (textWidth(drawable) > maxWidth && !text.empty())
    {
        if (used == 1)
            text.pop_back();
        else
            dropLastCodePoint(text);
        TextUtils::setText(drawable, text, encoding);
    }
}
