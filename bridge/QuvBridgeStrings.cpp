#include "bridge/QuvBridgeStrings.h"

#include "platform/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cwctype>

namespace QuvPython {

namespace {

template <class Text>
void splitAny(const Text& text, const Text& delimiters, bool skipEmpty, std::vector<Text>& pieces)
{
    typename Text::size_type start = 0;
    for (;;)
    {
        typename Text::size_type at = text.find_first_of(delimiters, start);
        Text piece = text.substr(start, at == Text::npos ? Text::npos : at - start);
        if (!skipEmpty || !piece.empty())
            pieces.push_back(piece);
        if (at == Text::npos)
            return;
        start = at + 1;
    }
}

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A letter run directly followed by a digit, or a digit by a letter, becomes
// two pieces, so "4rc1" reads as 4, rc, 1 rather than as one unknown tag.
std::string separateLettersAndDigits(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::string::size_type i = 0; i < text.size(); ++i)
    {
        if (i > 0)
        {
            char before = text[i - 1];
            char c = text[i];
            if ((isLetter(before) && isDigit(c)) || (isDigit(before) && isLetter(c)))
                out += '.';
        }
        out += text[i];
    }
    return out;
}

// Decimal only: a leading zero does not make a version part octal.
bool readDecimal(const std::string& piece, std::int32_t& value)
{
    if (piece.empty() || !std::all_of(piece.begin(), piece.end(), isDigit))
        return false;
    long long number = 0;
    for (char c : piece)
    {
        number = number * 10 + (c - '0');
        if (number > INT_MAX)
        {
            number = INT_MAX;
            break;
        }
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

std::int32_t tagValue(const std::string& piece)
{
    if (piece == "dev")
        return -10;
    if (piece == "alpha" || piece == "a")
        return -9;
    if (piece == "beta" || piece == "b")
        return -8;
    if (piece == "rc")
        return -7;
    if (piece == "rtm" || piece == "r")
        return 0;
    return -100;
}

} // namespace

bool WildcardMatch(const std::u16string& text, const std::u16string& pattern)
{
    std::u16string::size_type t = 0;
    std::u16string::size_type p = 0;
    std::u16string::size_type starPattern = std::u16string::npos;
    std::u16string::size_type starText = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && pattern[p] == u'*')
        {
            if (p + 1 == pattern.size())
                return true;
            starPattern = ++p;
            starText = t;
        }
        else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t]))
        {
            ++p;
            ++t;
        }
        else if (starPattern != std::u16string::npos)
        {
            p = starPattern;
            t = ++starText;
        }
        else
        {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::string ToLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EqualsNoCase(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && quv::toLower(a) == quv::toLower(b);
}

std::string EscapeText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

void ReplaceChar(std::u16string& text, char16_t from, char16_t to)
{
    std::replace(text.begin(), text.end(), from, to);
}

std::string::size_type FindNoCase(const std::string& text, const std::string& part)
{
    return ToLower(text).find(ToLower(part));
}

bool ContainsNoCase(const std::string& text, const std::string& part)
{
    return FindNoCase(text, part) != std::string::npos;
}

void SplitNarrow(const std::string& text, const std::string& delimiters, bool skipEmpty,
    std::vector<std::string>& pieces)
{
    splitAny(text, delimiters, skipEmpty, pieces);
}

void SplitWide(const std::u16string& text, const std::u16string& delimiters, bool skipEmpty,
    std::vector<std::u16string>& pieces)
{
    splitAny(text, delimiters, skipEmpty, pieces);
}

void VersionParts(const std::string& text, std::vector<std::int32_t>& parts)
{
    std::string cleaned = separateLettersAndDigits(quv::trim(ToLower(text), " \t\n\r"));
    std::vector<std::string> pieces;
    SplitNarrow(cleaned, " .-+_", true, pieces);
    for (const std::string& piece : pieces)
    {
        std::int32_t number = 0;
        parts.push_back(readDecimal(piece, number) ? number : tagValue(piece));
    }
}

int CompareVersions(const std::string& a, const std::string& b)
{
    if (a == b)
        return 0;
    std::vector<std::int32_t> partsA;
    std::vector<std::int32_t> partsB;
    VersionParts(a, partsA);
    VersionParts(b, partsB);
    std::size_t length = std::max(partsA.size(), partsB.size());
    partsA.resize(length, 0);
    partsB.resize(length, 0);
    for (std::size_t i = 0; i < length; ++i)
    {
        if (partsA[i] != partsB[i])
            return partsA[i] < partsB[i] ? -1 : 1;
    }
    return 0;
}

} // namespace QuvPython
