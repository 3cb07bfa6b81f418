#pragma once
// Conversion between UTF-8 (narrow text) and UTF-16 (wide text).
//
// Neither direction ever fails or stops early: what cannot be converted becomes
// U+FFFD, the Unicode replacement character, and the rest is converted as usual.

#include <string>

namespace quv {

// The UTF-8 form of the UTF-16 text; an unpaired surrogate becomes U+FFFD.
// Empty text for empty input.
std::string toUtf8(const std::u16string& text);
// As above for a zero-terminated string; empty text for null.
std::string toUtf8(const char16_t* text);

// False when the UTF-16 text holds a surrogate that is not part of a pair
// (a high one not followed by a low one, or a low one alone).
bool isWellFormedUtf16(const std::u16string& text);

// The UTF-16 form of the UTF-8 text; each invalid sequence (a stray or missing
// continuation byte, an overlong form, an encoded surrogate, a value above
// U+10FFFF) becomes U+FFFD, as many as the longest valid-looking prefixes
// it breaks into. Empty text for empty input.
std::u16string toWide(const std::string& text);
// As above for a zero-terminated string; empty text for null.
std::u16string toWide(const char* text);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t code);

} // namespace quv
