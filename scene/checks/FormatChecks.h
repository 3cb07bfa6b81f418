#pragma once
// The check of each model format (one file each): the reason the bytes must
// not reach the format's reader, or empty. See ModelChecks.h.

#include <cstddef>
#include <string>

namespace LoaderUtils {
namespace checks {

std::string acRefusal(const char* bytes, std::size_t size);
std::string directXRefusal(const char* bytes, std::size_t size);
std::string lwoRefusal(const char* bytes, std::size_t size);
std::string md2Refusal(const char* bytes, std::size_t size);
std::string objRefusal(const char* bytes, std::size_t size);
std::string osgtRefusal(const char* bytes, std::size_t size);
std::string plyRefusal(const char* bytes, std::size_t size);
std::string stlRefusal(const char* bytes, std::size_t size);
std::string threeDsRefusal(const char* bytes, std::size_t size);

// White space as the C locale's isspace takes it, which the readers' scans skip.
inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

} // namespace checks
} // namespace LoaderUtils
