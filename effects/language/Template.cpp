#include "effects/language/Template.h"

#include "effects/language/Block.h"
#include "platform/StringUtils.h"

#include <re2/re2.h>

namespace quv {

namespace {

std::set<std::string> findKeys(const std::string& text)
{
    static const re2::RE2 key("<(\\w+)>");
    std::set<std::string> keys;
    re2::StringPiece rest(text);
    std::string name;
    while (re2::RE2::FindAndConsume(&rest, key, &name))
        keys.insert(name);
    return keys;
}

} // namespace

TemplateData* TemplateData::fromBlock(const Block& block)
{
    const std::string name = block.valueName();
    if (name.empty())
        return nullptr;
    auto* data = new TemplateData;
    data->name = name;
    for (const BlockSection& section : block.sections)
        if (!section.values.empty() && section.values.front().isName())
            data->entries[section.values.front().getText()] = section.text;
    return data;
}

Template* Template::fromBlock(const Block& block)
{
    const std::string name = block.valueName();
    if (name.empty() || block.sections.empty())
        return nullptr;
    auto* result = new Template;
    result->name = name;
    result->text = block.sections.front().text;
    result->keys = findKeys(result->text);
    return result;
}

std::string Template::fill(const std::vector<const TemplateData*>& dataSets,
                           const std::map<std::string, std::string>& variables) const
{
    std::map<std::string, std::string> working;
    for (const std::string& key : keys)
        working[key];
    for (const TemplateData* data : dataSets)
        if (data)
            for (const auto& entry : data->entries)
                working[entry.first] += entry.second;
    std::string result = text;
    for (const auto& entry : working)
        replaceAll(result, "<" + entry.first + ">", entry.second);
    for (const auto& variable : variables)
        replaceAll(result, "{" + variable.first + "}", variable.second);
    return result;
}

} // namespace quv
