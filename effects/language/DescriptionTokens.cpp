#include "effects/language/DescriptionTokens.h"

#include "platform/StringUtils.h"

#include <istream>
#include <list>

namespace quv {

DescriptionTokens::DescriptionTokens(std::istream& input) : stream(input) {}

DescriptionTokens::~DescriptionTokens() = default;

bool DescriptionTokens::nextLine()
{
    clear();
    readIndex = 0;
    std::string line;
    while (getLine(stream, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::list<std::string> fields;
        split(fields, line, "\t", -1);
        assign(fields.begin(), fields.end());
        break;
    }
    return !stream.fail() && !stream.bad();
}

std::string DescriptionTokens::nextToken(const std::string& defaultValue)
{
    if (readIndex >= size())
        return defaultValue;
    return (*this)[readIndex++];
}

int DescriptionTokens::nextInt(int defaultValue)
{
    if (readIndex >= size())
        return defaultValue;
    return toInt((*this)[readIndex++], defaultValue);
}

float DescriptionTokens::nextFloat(float defaultValue)
{
    if (readIndex >= size())
        return defaultValue;
    return toFloat((*this)[readIndex++], defaultValue);
}

} // namespace quv
