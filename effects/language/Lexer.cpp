#include "effects/language/Lexer.h"

#include "platform/StringUtils.h"

#include <cstdio>
#include <istream>

namespace quv {

namespace {

// Bodies nested this deep are passed over rather than parsed: the parser
// recurses once per level, and script texts can open any number of braces.
const int kMaxDepth = 256;

const char* const kBegin = "BEGIN";
const char* const kBeginData = "BEGIN_DATA";

void addRules(Scanner& scanner)
{
    // First match wins: floats before integers, so 1.5 is not "1" and a stray ".5".
    scanner.addRule(Token::Identifier, "[a-zA-Z_]\\w*")
        // A string ends at the first quote of its kind that no backslash escapes.
        .addRule(Token::String, "\"(?:[^\"\\\\]|\\\\.)*\"")
        .addRule(Token::String, "'(?:[^'\\\\]|\\\\.)*'")
        .addRule(Token::None, "#[^\\r\\n]*")
        .addRule(Token::Float, "[+-]?((\\d+\\.\\d*|\\.\\d+)([eE][-+]?\\d+)?|\\d+[eE][-+]?\\d+)")
        .addRule(Token::Integer, "[+-]?(0[xX][\\da-fA-F]+|(0[oO][0-7]+)|(0[0-7]*)|[1-9]\\d*)")
        .addRule(Token::OpenBrace, "{")
        .addRule(Token::CloseBrace, "}")
        .addRule(Token::Semicolon, ";")
        .addRule(Token::None, "\\s+");
}

bool isValueEnd(int type)
{
    return type == Token::None || type == Token::EndOfLine || type == Token::OpenBrace ||
           type == Token::CloseBrace || type == Token::Semicolon;
}

} // namespace

void parseBlocks(std::istream& stream, const std::string& sourceName, Block& root)
{
    Lexer lexer(stream, sourceName);
    lexer.parseBlock(root);
}

Lexer::Lexer(std::istream& stream, const std::string& sourceName) : _stream(stream), _sourceName(sourceName)
{
    addRules(_scanner);
    skipByteOrderMark(_stream);
    readLine();
}

bool Lexer::readLine()
{
    if (_endOfInput)
        return false;
    if (!_rawMode && _warnings == 0 && _consumed < _line.size())
        reportInvalidCharacter();
    _tokens.clear();
    _readPosition = 0;
    _consumed = 0;
    if (!getLine(_stream, _line))
    {
        // The input ends in one empty line after its last, so a raw section
        // that the end of input closes ends in an empty line.
        if (_finalLineGiven || _stream.bad() || !_stream.eof())
        {
            _endOfInput = true;
            _line.clear();
            return false;
        }
        _finalLineGiven = true;
    }
    ++_lineNumber;
    _consumed = _scanner.scan(_line, _tokens);
    return true;
}

Token Lexer::next(int flags)
{
    for (;;)
    {
        if (_endOfInput)
            return Token(Token::None, std::string());
        if (_readPosition < _tokens.size())
            return (flags & Peek) ? _tokens[_readPosition] : _tokens[_readPosition++];
        if (flags & StopAtLineEnd)
            return Token(Token::EndOfLine, std::string());
        readLine();
    }
}

void Lexer::readValues(std::vector<Token>& values)
{
    while (!isValueEnd(next(Peek | StopAtLineEnd).type))
        values.push_back(next(StopAtLineEnd));
}

void Lexer::readRaw(BlockSection& section, const std::string& endWord)
{
    readValues(section.values);
    readLine();
    _rawMode = true;
    while (!_endOfInput)
    {
        const Token first = next(StopAtLineEnd);
        if (first.type == Token::Identifier && first.text == endWord)
            break;
        section.text += _line;
        section.text += '\n';
        readLine();
    }
    _rawMode = false;
}

void Lexer::parseBlock(Block& block)
{
    parseBody(block, 0);
}

void Lexer::parseBody(Block& block, int depth)
{
    for (;;)
    {
        Token token = next();
        switch (token.type)
        {
        case Token::None:
            return;
        case Token::CloseBrace:
            if (depth > 0)
                return;
            // Ending the parse here would drop the rest of the text without a word.
            warn("Unmatched \"}\"");
            break;
        case Token::OpenBrace:
        {
            Block discarded;
            parseChild(discarded, depth);
            break;
        }
        case Token::Identifier:
            if (token.text == kBegin || token.text == kBeginData)
            {
                block.sections.emplace_back();
                readRaw(block.sections.back(), token.text == kBegin ? "END" : "END_DATA");
            }
            else
            {
                std::vector<Token> values;
                if (readStatementValues(values))
                {
                    block.children.emplace_back();
                    Block& child = block.children.back();
                    child.name = std::move(token.text);
                    child.values = std::move(values);
                    parseChild(child, depth);
                }
                else
                {
                    block.properties.push_back(BlockProperty{std::move(token.text), std::move(values)});
                }
            }
            break;
        case Token::String:
        case Token::Float:
        case Token::Integer:
        {
            std::vector<Token> discarded;
            readValues(discarded);
            break;
        }
        default:
            break;
        }
    }
}

bool Lexer::readStatementValues(std::vector<Token>& values)
{
    readValues(values);
    // Only Peek: the "{" of a block may stand on a later line.
    if (next(Peek).type != Token::OpenBrace)
        return false;
    next();
    return true;
}

void Lexer::parseChild(Block& child, int depth)
{
    if (depth + 1 < kMaxDepth)
    {
        parseBody(child, depth + 1);
        return;
    }
    warn("Blocks nested deeper than 256 levels");
    skipBody();
}

void Lexer::skipBody()
{
    // The statements of parseBody, read without recursing and kept nowhere.
    for (int open = 1; open > 0;)
    {
        const Token token = next();
        std::vector<Token> values;
        switch (token.type)
        {
        case Token::None:
            return;
        case Token::CloseBrace:
            --open;
            break;
        case Token::OpenBrace:
            ++open;
            break;
        case Token::Identifier:
            if (token.text == kBegin || token.text == kBeginData)
            {
                BlockSection section;
                readRaw(section, token.text == kBegin ? "END" : "END_DATA");
            }
            else if (readStatementValues(values))
            {
                ++open;
            }
            break;
        case Token::String:
        case Token::Float:
        case Token::Integer:
            readValues(values);
            break;
        default:
            break;
        }
    }
}

void Lexer::reportInvalidCharacter()
{
    std::string shown = _line;
    replaceAll(shown, "\t", "    ");
    size_t caret = _consumed;
    for (size_t i = 0; i < _consumed; ++i)
        if (_line[i] == '\t')
            caret += 3;
    std::fprintf(stderr, "** WARNING: Invalid character when parsing \"%s\", line %d:\n%s\n%s^\n",
                 _sourceName.c_str(), _lineNumber, shown.c_str(), std::string(caret, ' ').c_str());
    ++_warnings;
}

void Lexer::warn(const char* what)
{
    std::fprintf(stderr, "** WARNING: %s when parsing \"%s\", line %d\n", what, _sourceName.c_str(), _lineNumber);
}

} // namespace quv
