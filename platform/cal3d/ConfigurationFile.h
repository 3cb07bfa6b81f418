#pragma once
// The character configuration file: UTF-8 lines "key=value". Blanks (spaces,
// tabs, carriage returns) around keys and values are trimmed, "#" starts a
// comment that runs to the end of the line, a leading byte-order mark is
// skipped, and a line without "=" or with an empty key is ignored.

#include <istream>
#include <string>
#include <vector>

namespace osgCal3D {

struct ConfigurationEntry
{
    std::string key;
    std::string value;
    int line; // from 1
};

// The entries of the text in file order.
std::vector<ConfigurationEntry> parseConfiguration(std::istream& in);

// A float in the C locale (leading blanks and "+" allowed, trailing text
// ignored); false, leaving the value, when the text does not start with one.
bool parseFloat(const std::string& text, float& value);

} // namespace osgCal3D
