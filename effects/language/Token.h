#pragma once
// quv::Token: one token of the block description language, as the lexer cut
// it from a line: its type and exactly the characters its rule matched
// (quotes included for strings). The accessors convert it with a caller's
// default for tokens that do not convert.

#include <string>
#include <utility>

namespace quv {

struct Token
{
    enum Type
    {
        None = 0,       // end of input (also the type of comments and blanks, never handed out)
        EndOfLine = 1,  // only when the caller asked to stop at the end of the line
        Identifier = 2, // a name
        String = 3,     // a quoted text
        Float = 4,      // a number with a decimal point or an exponent
        Integer = 5,    // a whole number
        OpenBrace = 6,  // "{"
        CloseBrace = 7, // "}"
        Semicolon = 8   // ";"
    };

    Token() = default;
    Token(int tokenType, std::string tokenText) : type(tokenType), text(std::move(tokenText)) {}

    // True for identifiers and strings, the tokens that can name something.
    bool isName() const { return type == Identifier || type == String; }
    // True for integers and floats.
    bool isNumber() const { return type == Integer || type == Float; }

    // A string without its quotes (escapes stay as written); any other token as matched.
    std::string getText() const;
    // getText() in lower case.
    std::string getLowerText() const;
    // Integer: its value ("0o17" octal too); float: its value truncated toward
    // zero. The default for other types, unreadable text and values outside int.
    int toInt(int defaultValue) const;
    // Integer: its value (0 when unreadable); float: its value (the default
    // when unreadable or outside float). The default for other types.
    float toFloat(float defaultValue) const;
    // Numbers: toInt(0) is not 0; identifiers: "on" or "true" in any case;
    // the default for strings and other types.
    bool toBool(bool defaultValue) const;

    int type = None;
    std::string text;
};

} // namespace quv
