// The scene graph's own text format (.osgt). Its reader reads a string
// character by character until the character that ends it, and never looks
// at the end of the text: a quoted string that never closes, or a string
// wanted where the text has ended, keeps it reading for ever. It also sizes
// an array by the count before its block before reading the block. So every
// quoted string must close, the objects must close before the text ends, no
// block may count more entries than it holds, an object's number may not
// stand for objects of two classes, a geometry's primitive set list may
// hold primitive sets only, and a data variance must be one of its values.

#include "scene/checks/FormatChecks.h"

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

struct Token
{
    std::string text;
    bool quoted = false;
};

// The text's tokens: quoted strings (a backslash keeps the next character)
// and runs of other characters; false when a quoted string never closes.
bool tokens(const char* bytes, std::size_t size, std::vector<Token>& out)
{
    std::size_t i = 0;
    while (i < size)
    {
        if (isSpace(bytes[i]))
        {
            ++i;
            continue;
        }
        Token token;
        if (bytes[i] == '"')
        {
            token.quoted = true;
            for (++i;; ++i)
            {
                if (i >= size)
                    return false;
                if (bytes[i] == '\\')
                {
                    if (++i >= size)
                        return false;
                }
                else if (bytes[i] == '"')
                    break;
                token.text += bytes[i];
            }
            ++i;
        }
        else
            while (i < size && !isSpace(bytes[i]))
                token.text += bytes[i++];
        out.push_back(token);
    }
    return true;
}

bool isBracket(const Token& token, char c) { return !token.quoted && token.text.size() == 1 && token.text[0] == c; }

// The count a block would get from the token before it, read as the reader
// reads counts (strtol with the base the text gives: 0x for hex, 0 for octal).
long long countOf(const Token& token)
{
    return token.quoted ? 0 : std::strtoll(token.text.c_str(), nullptr, 0);
}

// Whether a block opened after `name` with `first` as its first word holds an
// object: its class is namespaced, or its number follows as written.
bool isObjectStart(const Token& name, const Token& first)
{
    return !name.quoted && (name.text.find("::") != std::string::npos || (!first.quoted && first.text == "UniqueID"));
}

// An object's number as the reader reads it: strtoul with the text's base,
// kept in an unsigned int (so "-1" is 4294967295).
unsigned int objectNumber(const Token& token)
{
    return token.quoted ? 0u : static_cast<unsigned int>(std::strtoul(token.text.c_str(), nullptr, 0));
}

// The version as the reader reads it: the fourth word of the text, after
// "#Ascii", the kind of content and the property it expects to be
// "#Version", whatever they are.
long long fileVersion(const char* bytes, std::size_t size)
{
    std::size_t i = 0;
    for (int word = 0; word < 3; ++word)
    {
        while (i < size && isSpace(bytes[i]))
            ++i;
        while (i < size && !isSpace(bytes[i]))
            ++i;
    }
    while (i < size && isSpace(bytes[i]))
        ++i;
    std::size_t end = i;
    while (end < size && !isSpace(bytes[end]))
        ++end;
    return std::strtoll(std::string(bytes + i, end - i).c_str(), nullptr, 0);
}

// The reader looks an enumeration's word up as a C string, up to its first
// zero byte; an empty one leaves the number it stands for unset.
bool isDataVariance(const std::string& word)
{
    if (word == "DYNAMIC" || word == "STATIC" || word == "UNSPECIFIED")
        return true;
    if (word.empty())
        return false;
    int value = 0;
    std::istringstream(word) >> value;
    return value >= 0 && value <= 2;
}

// The first version whose geometries read their primitive sets as objects.
const long long kPrimitiveSetObjects = 112;

bool isPrimitiveSetClass(const Token& token)
{
    static const char* const classes[] = {
        "osg::DrawArrays",
        "osg::DrawArrayLengths",
        "osg::DrawElementsUByte",
        "osg::DrawElementsUShort",
        "osg::DrawElementsUInt",
        "osg::MultiDrawArrays",
        "osg::DrawArraysIndirect",
        "osg::MultiDrawArraysIndirect",
        "osg::DrawElementsIndirectUByte",
        "osg::DrawElementsIndirectUShort",
        "osg::DrawElementsIndirectUInt",
        "osg::MultiDrawElementsIndirectUByte",
        "osg::MultiDrawElementsIndirectUShort",
        "osg::MultiDrawElementsIndirectUInt",
    };
    if (token.quoted)
        return false;
    for (const char* name : classes)
        if (token.text == name)
            return true;
    return false;
}

} // namespace

std::string osgtRefusal(const char* bytes, std::size_t size)
{
    std::vector<Token> all;
    if (!tokens(bytes, size, all))
        return ".osgt quoted string never closes";
    // The index of the closing bracket of each opening one.
    std::vector<std::size_t> closing(all.size(), 0), open;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (isBracket(all[i], '{'))
            open.push_back(i);
        else if (isBracket(all[i], '}'))
        {
            if (open.empty())
                return ".osgt text closes more blocks than it opens";
            closing[open.back()] = i;
            open.pop_back();
        }
    }
    if (!open.empty() || all.empty() || !isBracket(all.back(), '}'))
        return ".osgt text ends before its objects close";
    for (std::size_t i = 1; i < all.size(); ++i)
    {
        if (!isBracket(all[i], '{'))
            continue;
        const long long count = countOf(all[i - 1]);
        const long long held = static_cast<long long>(closing[i] - i - 1);
        if (count < 0 || count > held)
            return ".osgt block counts " + all[i - 1].text + " entries but holds " + std::to_string(held) +
                   " values";
    }
    // An object written again is its UniqueID alone; the reader hands back the
    // object it read first under that number, and a class that does not fit
    // where it stands reads as null. The reader takes the two words after an
    // object's name as the bracket and the property without looking at them,
    // and the third as the number: a word out of place there gives number 0.
    std::map<unsigned int, std::string> classes;
    for (std::size_t i = 1; i + 2 < all.size(); ++i)
    {
        if (!isBracket(all[i], '{') || !isObjectStart(all[i - 1], all[i + 1]))
            continue;
        const std::string& name = all[i - 1].text;
        const Token& number = all[i + 2];
        const auto entry = classes.emplace(objectNumber(number), name).first;
        if (entry->second != name)
            return ".osgt object " + number.text + " is both a " + entry->second + " and a " + name;
    }
    // The reader takes a word it does not know as an enumeration's name for
    // the number it starts with; the engine reads the data variance back,
    // which must be one of its three values.
    for (std::size_t i = 0; i + 1 < all.size(); ++i)
    {
        if (all[i].quoted || all[i].text != "DataVariance")
            continue;
        const std::string word = all[i + 1].text.c_str();
        if (!isDataVariance(word))
            return ".osgt data variance '" + word + "' is none of DYNAMIC, STATIC and UNSPECIFIED";
    }
    // A text of a version before 112 (or of none) is read with the older
    // geometry fields, which take a later primitive set list out of step.
    const long long version = fileVersion(bytes, size);
    // A geometry keeps every entry of its primitive set list, also the null
    // one an entry of another class or of none reads as, and dereferences it.
    for (std::size_t i = 0; i + 2 < all.size(); ++i)
    {
        if (all[i].quoted || all[i].text != "PrimitiveSetList")
            continue;
        // Without its block the reader still reads as many entries as the
        // count says, from whatever follows.
        if (!isBracket(all[i + 2], '{'))
        {
            if (countOf(all[i + 1]) != 0)
                return ".osgt primitive set list counts " + all[i + 1].text + " but opens no block";
            continue;
        }
        if (version < kPrimitiveSetObjects)
            return ".osgt version " + std::to_string(version) + " comes before its primitive set lists";
        long long held = 0;
        for (std::size_t j = i + 3; j < closing[i + 2]; ++j, ++held)
        {
            if (!isPrimitiveSetClass(all[j]))
                return ".osgt primitive set list holds '" + all[j].text + "', which is no primitive set";
            if (j + 1 < closing[i + 2] && isBracket(all[j + 1], '{'))
                j = closing[j + 1];
        }
        // It reads as many as the count says, past the list's end as nulls.
        if (countOf(all[i + 1]) != held)
            return ".osgt primitive set list counts " + all[i + 1].text + " but holds " + std::to_string(held);
    }
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
