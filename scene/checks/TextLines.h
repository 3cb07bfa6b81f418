#pragma once
// The lines of a text model as the PLY reader reads them: through fgets into
// a buffer of 4096 bytes, cut into words at spaces, tabs and carriage
// returns. A line it reads must end with a line break (the word split runs
// past a string that does not, into what earlier lines left in the buffer),
// hold no zero byte (the split stops there, the word scan does not) and fit
// the buffer (a longer line comes back in pieces, read as lines of their own).

#include <cstddef>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

struct TextLine
{
    int number = 0; // from 1
    std::vector<std::string> words;
    bool ended = false;    // a line break ends it
    bool zeroByte = false; // it holds a zero byte
    bool tooLong = false;  // it does not fit the reader's buffer

    // Whether a reader may take the line.
    bool readable() const { return ended && !zeroByte && !tooLong; }
    // Why not, for the log: "<what> line N ...".
    std::string problem(const std::string& what) const;
};

class TextLines
{
public:
    TextLines(const char* bytes, std::size_t size) : _bytes(bytes), _size(size) {}

    // The next line; false at the end of the bytes.
    bool next(TextLine& line);
    // The bytes taken so far (the start of what follows the last line).
    std::size_t offset() const { return _at; }

private:
    const char* _bytes;
    std::size_t _size;
    std::size_t _at = 0;
    int _number = 0;
};

} // namespace checks
} // namespace LoaderUtils
