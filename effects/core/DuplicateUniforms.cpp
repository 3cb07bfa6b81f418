// Dropping repeated uniform declarations from one stage text: headers receive
// the same declaration from an effect and from a global, or from two effects.
// A line is read for what it declares: comments do not count, precision
// qualifiers and array sizes are passed over, and every name of a list counts.
// It is dropped only when every name it declares was declared before in the
// same text, so a line never takes a new declaration with it.

#include "effects/core/EffectComposer.h"

#include "platform/StringUtils.h"

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

namespace quvfx {

namespace {

// The line without its comments; a block comment may run on over lines.
std::string codeOf(const std::string& line, bool& inBlockComment)
{
    std::string code;
    for (size_t i = 0; i < line.size();)
    {
        if (inBlockComment)
        {
            const size_t end = line.find("*/", i);
            if (end == std::string::npos)
                break;
            inBlockComment = false;
            i = end + 2;
        }
        else if (line.compare(i, 2, "//") == 0)
        {
            break;
        }
        else if (line.compare(i, 2, "/*") == 0)
        {
            inBlockComment = true;
            code += ' ';
            i += 2;
        }
        else
        {
            code += line[i++];
        }
    }
    return code;
}

bool isWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Words and single punctuation characters; white space separates.
std::vector<std::string> tokensOf(const std::string& code)
{
    std::vector<std::string> tokens;
    for (size_t i = 0; i < code.size();)
    {
        if (std::isspace(static_cast<unsigned char>(code[i])))
        {
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (isWordChar(code[i]))
            while (end < code.size() && isWordChar(code[end]))
                ++end;
        tokens.push_back(code.substr(i, end - i));
        i = end;
    }
    return tokens;
}

bool isName(const std::string& token)
{
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

bool isPrecision(const std::string& token)
{
    return token == "lowp" || token == "mediump" || token == "highp" || token == "precise";
}

// Moves past a bracketed part ("[...]", "(...)") that starts at i; nothing elsewhere.
size_t skipBrackets(const std::vector<std::string>& tokens, size_t i)
{
    if (i >= tokens.size() || (tokens[i] != "[" && tokens[i] != "("))
        return i;
    int depth = 0;
    for (; i < tokens.size(); ++i)
    {
        if (tokens[i] == "[" || tokens[i] == "(")
            ++depth;
        else if ((tokens[i] == "]" || tokens[i] == ")") && --depth == 0)
            return i + 1;
    }
    return i;
}

// The names of one declaration whose "uniform" is at i; i ends after it.
void readDeclaration(const std::vector<std::string>& tokens, size_t& i, std::vector<std::string>& names)
{
    ++i;
    while (i < tokens.size() && isPrecision(tokens[i]))
        ++i;
    if (i >= tokens.size() || !isName(tokens[i]))
        return;
    i = skipBrackets(tokens, i + 1);
    while (i < tokens.size() && isName(tokens[i]))
    {
        names.push_back(tokens[i]);
        i = skipBrackets(tokens, i + 1);
        // An initializer runs to the next comma or semicolon outside brackets.
        while (i < tokens.size() && tokens[i] != "," && tokens[i] != ";")
            i = tokens[i] == "[" || tokens[i] == "(" ? skipBrackets(tokens, i) : i + 1;
        if (i >= tokens.size() || tokens[i] == ";")
            return;
        ++i;
    }
}

// Every name that the uniform declarations of the code declare.
std::vector<std::string> declaredUniforms(const std::string& code)
{
    std::vector<std::string> names;
    const size_t first = code.find_first_not_of(" \t");
    if (first == std::string::npos || code[first] == '#')
        return names;
    const std::vector<std::string> tokens = tokensOf(code);
    for (size_t i = 0; i < tokens.size();)
    {
        if (tokens[i] == "uniform")
            readDeclaration(tokens, i, names);
        else
            ++i;
    }
    return names;
}

} // namespace

void EffectComposer::removeDuplicateUniforms(std::string& text)
{
    if (text.empty())
        return;
    std::istringstream in(text);
    std::string result;
    std::set<std::string> seen;
    bool inBlockComment = false;
    std::string line;
    while (quv::getLine(in, line))
    {
        const std::vector<std::string> names = declaredUniforms(codeOf(line, inBlockComment));
        bool repeated = !names.empty();
        for (const std::string& name : names)
            repeated = seen.insert(name).second ? false : repeated;
        if (!repeated)
            result += line + "\n";
    }
    // The text keeps one empty line after its last one, as every composed stage does.
    text = result + "\n";
}

} // namespace quvfx
