#pragma once
// The parsed form of a text in the block description language: a tree of
// blocks, each with its name and values, its properties, its raw sections and
// its child blocks, all in text order. A parse result is a plain value that
// its reader owns and discards when done.
//
// The accessors read values with a caller's default, so readers stay lenient:
// a missing property or a value of the wrong kind gives the default.

#include "effects/language/Token.h"

#include <string>
#include <vector>

namespace quv {

// A name followed by values (identifiers, strings, floats, integers) on one line.
struct BlockProperty
{
    // The first value's toBool; the default when there is no value.
    bool getBool(bool defaultValue) const;
    // The first value's toInt when it is a number; else the default.
    int getInt(int defaultValue) const;
    // The first value's text when it is an identifier or a string; else the default.
    std::string getString(const std::string& defaultValue) const;
    // Whether a value at index first or later reads as the text, ignoring case.
    bool hasValue(const std::string& text, size_t first) const;
    // A list that holds elements gets the numbers at its indices (other
    // elements, and its size, stay); an empty list gets the leading numbers.
    void getInts(std::vector<int>& list) const;
    // As getInts, with the values as floats.
    void getFloats(std::vector<float>& list) const;

    std::string name;
    std::vector<Token> values;
};

// The verbatim lines between "BEGIN" and "END" (or "BEGIN_DATA" and "END_DATA").
struct BlockSection
{
    // The lines, each followed by "\n"; the opening and closing lines are not part of it.
    std::string text;
    // The tokens after the opening word on its line.
    std::vector<Token> values;
};

struct Block
{
    // The text of the first value when it is an identifier or a string (the
    // name most blocks carry); empty otherwise.
    std::string valueName() const;
    // The first property of exactly that name; null when there is none.
    const BlockProperty* findProperty(const std::string& propertyName) const;
    // The property's getBool; the default without the property.
    bool getBool(const std::string& propertyName, bool defaultValue) const;
    // The property's getInt; the default without the property.
    int getInt(const std::string& propertyName, int defaultValue) const;
    // The property's getString; the default without the property.
    std::string getString(const std::string& propertyName, const std::string& defaultValue) const;
    // getString in lower case (the default too).
    std::string getLowerString(const std::string& propertyName, const std::string& defaultValue) const;
    // The property's hasValue; false without the property.
    bool hasValue(const std::string& propertyName, const std::string& text, size_t first) const;
    // The property's getInts; the list is untouched without the property.
    void getInts(const std::string& propertyName, std::vector<int>& list) const;
    // The property's getFloats; the list is untouched without the property.
    void getFloats(const std::string& propertyName, std::vector<float>& list) const;

    std::string name;
    std::vector<Token> values;
    std::vector<BlockProperty> properties;
    std::vector<BlockSection> sections;
    std::vector<Block> children;
};

} // namespace quv
