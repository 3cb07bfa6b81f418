#include "platform/Encoding.h"

namespace quv {

namespace {

const char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000)
    {
        out += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (code >> 10));
    out += static_cast<char16_t>(0xDC00 | (code & 0x3FF));
}

// What a lead byte promises: how many continuation bytes follow, the bits it
// carries, and the allowed range of the first continuation byte. Narrowing that
// first range is what rules out overlong forms, surrogates and values above
// U+10FFFF without decoding them first.
struct Lead
{
    int continuations;
    char32_t bits;
    unsigned char low;
    unsigned char high;
};

bool readLead(unsigned char byte, Lead& lead)
{
    lead = {0, 0, 0x80, 0xBF};
    if (byte >= 0xC2 && byte <= 0xDF)
    {
        lead.continuations = 1;
        lead.bits = byte & 0x1F;
    }
    else if (byte >= 0xE0 && byte <= 0xEF)
    {
        lead.continuations = 2;
        lead.bits = byte & 0x0F;
        if (byte == 0xE0)
            lead.low = 0xA0;
        if (byte == 0xED)
            lead.high = 0x9F;
    }
    else if (byte >= 0xF0 && byte <= 0xF4)
    {
        lead.continuations = 3;
        lead.bits = byte & 0x07;
        if (byte == 0xF0)
            lead.low = 0x90;
        if (byte == 0xF4)
            lead.high = 0x8F;
    }
    return lead.continuations > 0;
}

std::u16string decodeUtf8(const char* data, size_t size)
{
    std::u16string out;
    out.reserve(size);
    size_t i = 0;
    while (i < size)
    {
        unsigned char byte = static_cast<unsigned char>(data[i]);
        Lead lead;
        if (byte < 0x80 || !readLead(byte, lead))
        {
            appendUtf16(out, byte < 0x80 ? char32_t(byte) : replacement);
            ++i;
            continue;
        }
        size_t next = i + 1;
        char32_t code = lead.bits;
        int missing = lead.continuations;
        unsigned char low = lead.low, high = lead.high;
        while (missing > 0 && next < size)
        {
            unsigned char follow = static_cast<unsigned char>(data[next]);
            if (follow < low || follow > high)
                break;
            code = (code << 6) | (follow & 0x3F);
            low = 0x80;
            high = 0xBF;
            ++next;
            --missing;
        }
        // A broken sequence yields one replacement; the byte that broke it is
        // read again as the possible start of the next character.
        appendUtf16(out, missing > 0 ? replacement : code);
        i = next;
    }
    return out;
}

std::string encodeUtf8(const char16_t* data, size_t size)
{
    std::string out;
    out.reserve(size);
    for (size_t i = 0; i < size; ++i)
    {
        char32_t unit = data[i];
        if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(data[i + 1]))
        {
            char32_t low = data[++i];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        }
        else
        {
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? replacement : unit);
        }
    }
    return out;
}

} // namespace

std::string toUtf8(const std::u16string& text) { return encodeUtf8(text.data(), text.size()); }

std::string toUtf8(const char16_t* text)
{
    return text ? encodeUtf8(text, std::char_traits<char16_t>::length(text)) : std::string();
}

bool isWellFormedUtf16(const std::u16string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            ++i;
        else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i]))
            return false;
    }
    return true;
}

std::u16string toWide(const std::string& text) { return decodeUtf8(text.data(), text.size()); }

std::u16string toWide(const char* text)
{
    return text ? decodeUtf8(text, std::char_traits<char>::length(text)) : std::u16string();
}

void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
    {
        out += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace quv
