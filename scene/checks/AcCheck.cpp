// AC3D files (.ac). The reader reads an object's children by the count after
// its "kids" word and goes on asking for children when the text has ended:
// each ask gives an empty group, so a count of four thousand million in a
// short file keeps it building groups for hours. No count may be above the
// objects that follow it.

#include "scene/checks/FormatChecks.h"

#include <sstream>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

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
        if (words[i] == "OBJECT")
            ++objects;
        else if (words[i] == "kids" && i + 1 < words.size())
        {
            // The count as the reader's stream reads it (an overflow or a
            // minus sign gives a count near the unsigned limit).
            unsigned count = 0;
            std::istringstream(words[i + 1]) >> count;
            if (count > objects)
                return "AC3D object counts " + std::to_string(count) + " kids but " + std::to_string(objects) +
                       " objects follow";
        }
    }
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
