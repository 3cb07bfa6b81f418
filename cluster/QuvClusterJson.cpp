#include "cluster/QuvClusterJson.h"

#include <json/reader.h>
#include <json/writer.h>

#include <memory>

namespace QuvClusterJson {

bool parseObject(const char* text, std::size_t size, Json::Value& value)
{
    if (!text)
        return false;
    while (size > 0 && text[size - 1] == '\0')
        --size;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    if (!reader->parse(text, text + size, &parsed, &errors) || !parsed.isObject())
        return false;
    value = parsed;
    return true;
}

std::string styled(const Json::Value& value)
{
    // The peers were written against this writer's layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::StyledWriter writer;
#pragma GCC diagnostic pop
    return writer.write(value);
}

} // namespace QuvClusterJson
