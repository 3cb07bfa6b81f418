#pragma once
// quv::Scanner: cuts a line into tokens with an ordered list of regular
// expressions. At each position the rules are tried in the order they were
// added and the first that matches wins (not the longest match). Every rule
// must match at least one character.

#include "effects/language/Token.h"

#include <memory>
#include <string>
#include <vector>

namespace re2 {
class RE2;
} // namespace re2

namespace quv {

class Scanner
{
public:
    Scanner();
    virtual ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // Adds a rule anchored at the scan position ("^(" + pattern + ")", UTF-8,
    // case-sensitive); its matches become tokens of the type, except for
    // types 0 and below, whose matches are passed over. Returns the scanner.
    Scanner& addRule(int type, const std::string& pattern);

    // Appends the tokens of the line and returns how many characters were
    // consumed: the line's length, or the position at which no rule matched
    // (a NUL byte ends the line for the rules).
    size_t scan(const std::string& line, std::vector<Token>& tokens) const;

private:
    struct Rule
    {
        int type;
        std::unique_ptr<re2::RE2> expression;
    };
    std::vector<Rule> _rules;
};

} // namespace quv
