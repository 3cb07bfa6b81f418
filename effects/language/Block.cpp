#include "effects/language/Block.h"

#include "platform/StringUtils.h"

namespace quv {

namespace {

template <typename T, typename Convert>
void getNumbers(const std::vector<Token>& values, std::vector<T>& list, Convert convert)
{
    if (list.empty())
    {
        for (const Token& value : values)
        {
            if (!value.isNumber())
                break;
            list.push_back(convert(value));
        }
        return;
    }
    for (size_t i = 0; i < values.size() && i < list.size(); ++i)
        if (values[i].isNumber())
            list[i] = convert(values[i]);
}

} // namespace

bool BlockProperty::getBool(bool defaultValue) const
{
    return values.empty() ? defaultValue : values.front().toBool(defaultValue);
}

int BlockProperty::getInt(int defaultValue) const
{
    return !values.empty() && values.front().isNumber() ? values.front().toInt(defaultValue) : defaultValue;
}

std::string BlockProperty::getString(const std::string& defaultValue) const
{
    return !values.empty() && values.front().isName() ? values.front().getText() : defaultValue;
}

bool BlockProperty::hasValue(const std::string& text, size_t first) const
{
    const std::string lower = toLower(text);
    for (size_t i = first; i < values.size(); ++i)
        if (values[i].getLowerText() == lower)
            return true;
    return false;
}

void BlockProperty::getInts(std::vector<int>& list) const
{
    getNumbers(values, list, [](const Token& value) { return value.toInt(0); });
}

void BlockProperty::getFloats(std::vector<float>& list) const
{
    getNumbers(values, list, [](const Token& value) { return value.toFloat(0.0f); });
}

std::string Block::valueName() const
{
    return !values.empty() && values.front().isName() ? values.front().getText() : std::string();
}

const BlockProperty* Block::findProperty(const std::string& propertyName) const
{
    for (const BlockProperty& property : properties)
        if (property.name == propertyName)
            return &property;
    return nullptr;
}

bool Block::getBool(const std::string& propertyName, bool defaultValue) const
{
    const BlockProperty* property = findProperty(propertyName);
    return property ? property->getBool(defaultValue) : defaultValue;
}

int Block::getInt(const std::string& propertyName, int defaultValue) const
{
    const BlockProperty* property = findProperty(propertyName);
    return property ? property->getInt(defaultValue) : defaultValue;
}

std::string Block::getString(const std::string& propertyName, const std::string& defaultValue) const
{
    const BlockProperty* property = findProperty(propertyName);
    return property ? property->getString(defaultValue) : defaultValue;
}

std::string Block::getLowerString(const std::string& propertyName, const std::string& defaultValue) const
{
    return toLower(getString(propertyName, defaultValue));
}

bool Block::hasValue(const std::string& propertyName, const std::string& text, size_t first) const
{
    const BlockProperty* property = findProperty(propertyName);
    return property && property->hasValue(text, first);
}

void Block::getInts(const std::string& propertyName, std::vector<int>& list) const
{
    if (const BlockProperty* property = findProperty(propertyName))
        property->getInts(list);
}

void Block::getFloats(const std::string& propertyName, std::vector<float>& list) const
{
    if (const BlockProperty* property = findProperty(propertyName))
        property->getFloats(list);
}

} // namespace quv
