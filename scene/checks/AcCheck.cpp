// AC3D files (.ac). The reader trusts the counts it reads:
// - it reads an object's children by the count after its "kids" word and
//   goes on asking for children when the text has ended: each ask gives an
//   empty group, so a count of four thousand million in a short file keeps
//   it building groups for hours. No count may be above the objects that
//   follow it, and a "kids" at the end of the text leaves the count unset
//   (seconds and gigabytes of groups): each must be followed by a count.
// - it reserves and reads as many vertices as "numvert" counts, and as many
//   surface references as "refs" counts, whether or not the text holds them
//   (a "numvert" with no number after it leaves the count unset), so a
//   60-byte file takes gigabytes or minutes. Each must be followed by a
//   count and by the three numbers of each vertex or reference it counts.

#include "scene/checks/FormatChecks.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

// The count as the reader's stream reads it: false when the word holds no
// digits to read, and an overflow or a minus sign gives a count near the
// unsigned limit.
bool readCount(const std::string& word, unsigned& count)
{
    std::istringstream in(word);
    count = 0;
    in >> count;
    return !in.fail() || count != 0;
}

// Whether the word is wholly a decimal number the reader's stream reads.
bool isNumber(const std::string& word)
{
    for (char c : word)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return !word.empty() && end == word.c_str() + word.size();
}

// Why the count at words[at] (after the word `what`) asks for more rows of
// three numbers than follow it, or empty.
std::string rowCountRefusal(const std::vector<std::string>& words, std::size_t at, const char* what, const char* rows)
{
    unsigned count = 0;
    if (at >= words.size() || !readCount(words[at], count))
        return std::string("AC3D ") + what + " gives no count";
    std::size_t numbers = 0;
    for (std::size_t i = at + 1; i < words.size() && numbers < 3ull * count && isNumber(words[i]); ++i)
        ++numbers;
    if (numbers < 3ull * count)
        return std::string("AC3D ") + what + " counts " + std::to_string(count) + " " + rows + " but " +
               std::to_string(numbers / 3) + " follow";
    return std::string();
}

} // namespace

std::string acRefusal(const char* bytes, std::size_t size)
{
    std::istringstream text(std::string(bytes, size));
    std::vector<std::string> words;
    for (std::string word; text >> word;)
        words.push_back(word);
    std::size_t objects = 0;
    // From the end, so that the objects after each count are known.
    for (std::size_t i = words.size(); i-- > 0;)
    {
        std::string reason;
        if (words[i] == "OBJECT")
            ++objects;
        else if (words[i] == "kids")
        {
            unsigned count = 0;
            if (i + 1 >= words.size() || !readCount(words[i + 1], count))
                reason = "AC3D kids gives no count";
            else if (count > objects)
                reason = "AC3D object counts " + std::to_string(count) + " kids but " + std::to_string(objects) +
                         " objects follow";
        }
        else if (words[i] == "numvert")
            reason = rowCountRefusal(words, i + 1, "numvert", "vertices");
        else if (words[i] == "refs")
            reason = rowCountRefusal(words, i + 1, "refs", "references");
        if (!reason.empty())
            return reason;
    }
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
