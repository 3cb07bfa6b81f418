#pragma once
// quv::Lexer and quv::parseBlocks: read a text in the block description
// language into a tree of blocks (effects/language/Block.h).
//
// The text is brace-structured: a statement is a name with values on one
// line, followed by "{" (a child block, whose body runs to its "}") or not (a
// property). A line starting with "BEGIN" or "BEGIN_DATA" opens a raw section
// whose lines are taken verbatim until a line whose first token is "END" or
// "END_DATA"; that is how GLSL is carried. Names the language does not know
// are the readers' business.
//
// Reading is lenient: the end of input closes open blocks and raw sections,
// and the rest of a line with a character no rule knows is passed over. The
// first such line outside raw sections is reported on the C standard error
// stream, with the source name, the line and a caret under the character:
//   ** WARNING: Invalid character when parsing "<source>", line <n>:
//   <the line, tabs as four blanks>
//   <blanks>^
// A stray "}" at the top level is reported and passed over; bodies nested
// deeper than 256 levels are reported once each and passed over.

#include "effects/language/Block.h"
#include "effects/language/Scanner.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace quv {

// Parses the stream (which must be readable) and appends the top-level
// properties, sections and children to root; root's name and values stay.
// The source name appears only in warnings ("<code>", "<effect string>", a file name).
void parseBlocks(std::istream& stream, const std::string& sourceName, Block& root);

class Lexer
{
public:
    enum Flags
    {
        Peek = 1,         // leave the token in place
        StopAtLineEnd = 2 // answer EndOfLine instead of moving to the next line
    };

    // Skips a UTF-8 byte-order mark and reads the first line. The stream must outlive the lexer.
    Lexer(std::istream& stream, const std::string& sourceName);

    // The next token; None (empty text) at the end of input, every time.
    Token next(int flags = 0);
    // Moves to the next line; false, with the end of input set, when there is none.
    bool readLine();
    // Appends the tokens up to "{", "}", ";" or the end of the line; the token that stops it stays.
    void readValues(std::vector<Token>& values);
    // Fills the section from the rest of the opening line and the raw lines up
    // to the line whose first token is the end word, or the end of input.
    void readRaw(BlockSection& section, const std::string& endWord);
    // Parses statements into the block until the end of input (a "}" at the top level is passed over).
    void parseBlock(Block& block);

    // The number of the current line (1 for the first).
    int getLineNumber() const { return _lineNumber; }

private:
    void parseBody(Block& block, int depth);
    void parseChild(Block& child, int depth);
    void skipBody();
    bool readStatementValues(std::vector<Token>& values);
    void reportInvalidCharacter();
    void warn(const char* what);

    std::istream& _stream;
    Scanner _scanner;
    std::vector<Token> _tokens;
    size_t _readPosition = 0;
    std::string _sourceName;
    std::string _line;
    size_t _consumed = 0;
    bool _endOfInput = false;
    bool _finalLineGiven = false;
    bool _rawMode = false;
    int _lineNumber = 0;
    int _warnings = 0;
};

} // namespace quv
