#include "scene/checks/TextLines.h"

namespace LoaderUtils {
namespace checks {

namespace {

// The longest line (without its break) the readers' 4096-byte buffer takes whole.
const std::size_t kLongestPlyLine = 4093;

} // namespace

std::string TextLine::problem(const std::string& what) const
{
    const std::string line = what + " line " + std::to_string(number);
    if (zeroByte)
        return line + " holds a zero byte";
    if (tooLong)
        return line + " is longer than " + std::to_string(kLongestPlyLine) + " bytes";
    return line + " does not end with a line break";
}

bool TextLines::next(TextLine& line)
{
    if (_at >= _size)
        return false;
    line = TextLine();
    line.number = ++_number;
    std::string word;
    std::size_t length = 0;
    for (; _at < _size; ++_at, ++length)
    {
        const char c = _bytes[_at];
        if (c == '\n')
        {
            line.ended = true;
            ++_at;
            break;
        }
        if (c == '\0')
            line.zeroByte = true;
        if (c == ' ' || c == '\t' || c == '\r')
        {
            if (!word.empty())
                line.words.push_back(word);
            word.clear();
        }
        else
            word += c;
    }
    if (!word.empty())
        line.words.push_back(word);
    line.tooLong = length > kLongestPlyLine;
    return true;
}

} // namespace checks
} // namespace LoaderUtils
