#include "effects/language/Token.h"

#include "platform/StringUtils.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace quv {

namespace {

// The integer rule admits "0o17", which strtol's base-0 rules do not read:
// such a token carries its octal value.
bool readOctalWithPrefix(const std::string& text, int& value)
{
    const size_t digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (text.size() < digits + 3 || text[digits] != '0' || (text[digits + 1] != 'o' && text[digits + 1] != 'O') ||
        text[digits + 2] < '0' || text[digits + 2] > '7')
        return false;
    const std::string octal = text.substr(0, digits) + text.substr(digits + 2);
    errno = 0;
    char* end = nullptr;
    const long result = std::strtol(octal.c_str(), &end, 8);
    if (*end != '\0' || errno == ERANGE || result < INT_MIN || result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

int integerValue(const std::string& text, int defaultValue)
{
    int value = 0;
    if (readOctalWithPrefix(text, value))
        return value;
    return toInt(text, defaultValue);
}

} // namespace

std::string Token::getText() const
{
    if (type == String && text.size() >= 2)
        return text.substr(1, text.size() - 2);
    return text;
}

std::string Token::getLowerText() const
{
    return toLower(getText());
}

int Token::toInt(int defaultValue) const
{
    if (type == Integer)
        return integerValue(text, defaultValue);
    if (type != Float)
        return defaultValue;
    const float value = quv::toFloat(text, std::nanf(""));
    // Truncating a float outside int is undefined: such values fall back like unreadable text.
    if (!(value >= -2147483648.0f && value < 2147483648.0f))
        return defaultValue;
    return static_cast<int>(value);
}

float Token::toFloat(float defaultValue) const
{
    if (type == Integer)
        return static_cast<float>(integerValue(text, 0));
    if (type == Float)
        return quv::toFloat(text, defaultValue);
    return defaultValue;
}

bool Token::toBool(bool defaultValue) const
{
    if (isNumber())
        return toInt(0) != 0;
    if (type == Identifier)
    {
        const std::string lower = getLowerText();
        return lower == "on" || lower == "true";
    }
    return defaultValue;
}

} // namespace quv
