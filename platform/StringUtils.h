#pragma once
// Small text helpers used across the engine.
//
// Narrow text is std::string holding UTF-8 (or plain bytes); wide text is
// std::u16string holding UTF-16. Where a function has a wide twin, the twin
// does the same on 16-bit units. None of them throws on bad input: each falls
// back to the result documented beside it.

#include <iosfwd>
#include <list>
#include <set>
#include <string>

namespace quv {

// Copy of the text from its first character that is not in the set; empty when
// every character is in the set.
std::string trimLeft(const std::string& text, const std::string& set);
std::u16string trimLeft(const std::u16string& text, const std::u16string& set);
// Copy of the text up to and including its last character that is not in the
// set; empty when every character is in the set.
std::string trimRight(const std::string& text, const std::string& set);
std::u16string trimRight(const std::u16string& text, const std::u16string& set);
// Copy of the text without the characters of the set at either end.
std::string trim(const std::string& text, const std::string& set);
std::u16string trim(const std::u16string& text, const std::u16string& set);

// True when the text begins with the prefix; always for an empty prefix, never
// when the text is shorter than the prefix.
bool startsWith(const std::u16string& text, const std::u16string& prefix);

// Replaces every occurrence of the search text, left to right; a replacement
// that contains the search text is not replaced again. An empty search text
// leaves the text unchanged.
void replaceAll(std::string& text, const std::string& search, const std::string& replacement);

// The printf-style formatted text; empty for a null format, an output of
// length 0, or a format the C library rejects.
std::string format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Copy with each character passed through the C library's tolower; bytes 0x80
// and up (the parts of non-ASCII UTF-8 characters) are kept as they are.
std::string toLower(const std::string& text);
// Copy with each unit passed through towlower; surrogates, and units whose
// lower case would not fit in one unit, are kept as they are.
std::u16string toLower(const std::u16string& text);

// Fills the list (cleared first) with the pieces of the text between
// separators, splitting at most count times (every time when count is
// negative) and putting the unsplit rest into the last piece. Adjacent
// separators give empty pieces. An empty separator leaves the list empty.
void split(std::list<std::string>& pieces, const std::string& text, const std::string& separator,
    int count);
void split(std::list<std::u16string>& pieces, const std::u16string& text,
    const std::u16string& separator, int count);

// The whole text read as an integer like strtol in base 0 (leading white space,
// optional sign, 0x hexadecimal, leading-0 octal); the default when the text is
// empty, has any character after the number, or is outside the 32-bit range.
int toInt(const std::string& text, int defaultValue);
// The whole text read like strtod; the default when the text is empty, has any
// character after the number, or is outside the float range.
float toFloat(const std::string& text, float defaultValue);

// Reads one line into the text (cleared first), ending at LF, CR LF or a lone
// CR, none of them stored. Returns the stream; end of file and failure are set
// on it only when not a single character could be read, so a last line without
// a line end is returned normally.
std::istream& getLine(std::istream& in, std::string& line);

// True when the text begins with the UTF-8 byte-order mark EF BB BF.
bool hasByteOrderMark(const std::string& text);
// Removes a leading UTF-8 byte-order mark from the text; does nothing without one.
void skipByteOrderMark(std::string& text);
// Moves the stream behind a UTF-8 byte-order mark at its read position; without
// one the stream is put back where it was (its state cleared, if it hit the end).
void skipByteOrderMark(std::istream& in);

// False when the text holds a control byte (below 0x20) or one of * ? " < > |;
// true otherwise, non-ASCII UTF-8 and the empty text included. Tells a file
// name from inline text.
bool isValidFileName(const std::string& text);

// Copy with every tab, '(', ',' and '[' turned into a blank, so a written list
// such as "(1, 2, 3)" can be read with stream extraction. ')' and ']' stay.
std::string listSeparatorsToBlanks(const std::string& text);

// Changes whether the name is in the set: mode -1 toggles it, 0 removes it, any
// other mode adds it. A null name stands for the empty name.
void setNamedFlag(std::set<std::string>& flags, int mode, const char* name);

} // namespace quv
