#include "effects/language/Scanner.h"

#include <re2/re2.h>

#include <cstring>

namespace quv {

Scanner::Scanner() = default;

Scanner::~Scanner() = default;

Scanner& Scanner::addRule(int type, const std::string& pattern)
{
    _rules.push_back(Rule{type, std::make_unique<re2::RE2>("^(" + pattern + ")")});
    return *this;
}

size_t Scanner::scan(const std::string& line, std::vector<Token>& tokens) const
{
    const size_t length = std::strlen(line.c_str());
    size_t position = 0;
    while (position < length)
    {
        const re2::StringPiece rest(line.data() + position, length - position);
        re2::StringPiece match;
        const Rule* matched = nullptr;
        for (const Rule& rule : _rules)
        {
            if (rule.expression->Match(rest, 0, rest.size(), re2::RE2::ANCHOR_START, &match, 1) && !match.empty())
            {
                matched = &rule;
                break;
            }
        }
        if (!matched)
            return position;
        if (matched->type > 0)
            tokens.emplace_back(matched->type, std::string(match.data(), match.size()));
        position += match.size();
    }
    return position;
}

} // namespace quv
