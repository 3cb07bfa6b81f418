#pragma once
// Text fields of the fixed records shared with plug-in libraries.

#include <cstddef>

namespace PluginText {

// Copies at most capacity - 1 bytes of the text and a terminating zero; a
// null text counts as empty.
void copyCut(char* field, std::size_t capacity, const char* text);
// Fills a 32-byte name field with the simple file name of the library name
// (directory removed, extension kept), lower-cased and cut to 31 characters.
void fillName(char (&field)[32], const char* libraryName);

// Fills the command fields of a record: the command, the text cut to 99
// characters (null as empty) and the four parameters.
void fillCommand(int& commandField, char (&textField)[100], float (&paramFields)[4], int command, const char* text,
                 float p0, float p1, float p2, float p3);

} // namespace PluginText
