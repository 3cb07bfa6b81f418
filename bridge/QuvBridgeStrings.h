#pragma once
// The bridge's own text helpers: wildcard matching, case-insensitive
// comparison and search, escaping, splitting and version comparison. The
// cluster code uses them for client names and generated script text; scripts
// reach CompareVersions through extended command 8.
//
// Narrow texts are bytes (UTF-8); wide texts are UTF-16, like the engine
// core's wide helpers.

#include <cstdint>
#include <string>
#include <vector>

namespace QuvPython {

// Whether the whole text matches the pattern: '*' matches any run of
// characters (the empty run too), '?' exactly one, any other character itself
// (case matters).
bool WildcardMatch(const std::u16string& text, const std::u16string& pattern);

// Copy with every byte lower-cased by the C library (bytes 0x80 and up stay).
std::string ToLower(const std::string& text);

// Whether both texts have the same length and every pair of units is equal
// after wide lower-casing.
bool EqualsNoCase(const std::u16string& a, const std::u16string& b);

// Copy in which a tab becomes "\t", a newline "\n" and a backslash "\\".
std::string EscapeText(const std::string& text);

// Replaces every occurrence of `from` in the text by `to`, in place.
void ReplaceChar(std::u16string& text, char16_t from, char16_t to);

// Position of the first occurrence of the part in the text, compared after
// lower-casing both; 0 for an empty part; std::string::npos when absent.
std::string::size_type FindNoCase(const std::string& text, const std::string& part);

// Whether FindNoCase finds the part.
bool ContainsNoCase(const std::string& text, const std::string& part);

// Appends to `pieces` the texts between occurrences of any of the delimiter
// characters, in order, the piece after the last delimiter included; with
// skipEmpty the empty pieces are left out.
void SplitNarrow(const std::string& text, const std::string& delimiters, bool skipEmpty,
    std::vector<std::string>& pieces);
void SplitWide(const std::u16string& text, const std::u16string& delimiters, bool skipEmpty,
    std::vector<std::u16string>& pieces);

// Appends the parts of a version text: lower-cased and trimmed, a letter and a
// digit next to each other are separated, the text is split at " .-+_", a
// piece of decimal digits gives its number and any other piece a tag value
// ("dev" -10, "alpha"/"a" -9, "beta"/"b" -8, "rc" -7, "rtm"/"r" 0, other -100).
void VersionParts(const std::string& text, std::vector<std::int32_t>& parts);

// -1 when version a is older than b, 0 when they are equal, 1 when a is newer;
// the shorter part list is padded with zeros.
int CompareVersions(const std::string& a, const std::string& b);

} // namespace QuvPython
