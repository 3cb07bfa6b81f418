#pragma once
// The JSON texts the cluster exchanges (resource lists and requests): read
// from a peer's bytes, written in the styled form the peers expect.

#include <json/value.h>

#include <cstddef>
#include <string>

namespace QuvClusterJson {

// Parses a peer's text (trailing zero bytes ignored) into an object; false,
// value untouched, when it is not a JSON object.
bool parseObject(const char* text, std::size_t size, Json::Value& value);
// The value as JsonCpp's styled writer writes it.
std::string styled(const Json::Value& value);

} // namespace QuvClusterJson
