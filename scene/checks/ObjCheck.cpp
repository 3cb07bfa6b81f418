// Wavefront OBJ files. The reader keeps the vertices, texture coordinates
// and normals of the whole file in three arrays and turns every face, line
// and point into indices with sscanf ("%d/%d/%d", "%d//%d", "%d/%d", "%d" in
// that order, over the rest of the line), a negative index counting back from
// the values read so far. It looks the indices up without checking them, so
// each must name a value; and once a vertex or a "#MRGB" line gives a colour,
// every vertex an element names is looked up in the colours too.

#include "scene/checks/FormatChecks.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

// Longer lines come back from the reader's buffer in pieces.
const std::size_t kLongestObjLine = 4000;

// The logical lines as the reader makes them, each as its buffer takes it
// (zero bytes, tabs and trailing spaces kept): ended by "\n", "\r"
// or "\r\n", leading blanks dropped. A backslash before a line end joins
// the lines with a space; the reader keeps joining at every "\n" after it
// until another byte or a "\r" comes, so "p \\\n\n1" is one line.
std::vector<std::string> objLines(const char* bytes, std::size_t size)
{
    std::vector<std::string> lines;
    std::string line;
    bool content = false, joining = false;
    auto endLine = [&] {
        lines.push_back(line);
        line.clear();
        content = false;
    };
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        const char next = i + 1 < size ? bytes[i + 1] : '\0';
        if (c == '\r' || c == '\n')
        {
            if (c == '\r' && next == '\n')
                ++i;
            if (!joining)
                endLine();
            else
                line += ' ';
            // Only a "\r" ends the joining; a "\n" keeps it.
            if (c == '\r')
                joining = false;
            continue;
        }
        if (c == '\\' && (next == '\n' || next == '\r'))
        {
            joining = true;
            continue;
        }
        joining = false;
        if (!content && (c == ' ' || c == '\t'))
            continue;
        content = true;
        line += c;
    }
    if (!line.empty())
        endLine();
    return lines;
}

// What the reader's string functions see of a line: trailing spaces dropped,
// then up to its first zero byte, tabs made spaces.
std::string lineText(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    std::string text = line.substr(0, line.find('\0'));
    for (char& c : text)
        if (c == '\t')
            c = ' ';
    return text;
}

// sscanf's "%d" at the text's position: blanks skipped, a sign, digits.
bool scanInt(const std::string& text, std::size_t& at, long long& value)
{
    std::size_t i = at;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    const char* start = text.c_str() + i;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(start, &end, 10);
    if (end == start)
        return false;
    if (errno == ERANGE)
        value = LLONG_MAX;
    at = i + static_cast<std::size_t>(end - start);
    return true;
}

bool scanLiteral(const std::string& text, std::size_t& at, char c)
{
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// How many of the patterns "%d", "/", "%d", ... (a '/' in the pattern is a
// literal) sscanf assigns at the position, and the values.
int scan(const std::string& text, std::size_t at, const char* pattern, long long values[3])
{
    int assigned = 0;
    for (const char* p = pattern; *p; ++p)
    {
        if (*p == '/')
        {
            if (!scanLiteral(text, at, '/'))
                break;
        }
        else if (!scanInt(text, at, values[assigned]))
            break;
        else
            ++assigned;
    }
    return assigned;
}

// How many numbers sscanf's "%f %f ..." reads from the text, up to `most`:
// read by sscanf too, which takes words strtod stops short in ("1e" is a 1).
int floats(const std::string& text, int most)
{
    const char* at = text.c_str();
    int read = 0;
    for (; read < most; ++read)
    {
        float value = 0.0f;
        int used = 0;
        if (std::sscanf(at, "%f%n", &value, &used) != 1)
            break;
        at += used;
    }
    return read;
}

struct Kind
{
    const char* name;
    long long count = 0;    // values read so far
    long long greatest = -1; // the greatest index used, after remapping
};

// The reader's remapping: 1-based, or counting back from the values so far.
bool remap(long long index, Kind& kind)
{
    const long long remapped = index < 0 ? kind.count + index : index - 1;
    if (remapped < 0 || index > INT_MAX || index < INT_MIN)
        return false;
    if (remapped > kind.greatest)
        kind.greatest = remapped;
    return true;
}

} // namespace

std::string objRefusal(const char* bytes, std::size_t size)
{
    Kind vertices{"vertex"}, texCoords{"texture coordinate"}, normals{"normal"};
    long long colours = 0;
    const std::vector<std::string> lines = objLines(bytes, size);
    for (std::size_t n = 0; n < lines.size(); ++n)
    {
        const std::string where = "OBJ line " + std::to_string(n + 1);
        if (lines[n].size() > kLongestObjLine)
            return where + " is longer than " + std::to_string(kLongestObjLine) + " bytes";
        const std::string line = lineText(lines[n]);
        if (line.compare(0, 5, "#MRGB") == 0)
        {
            // The colour fields are read from the sixth byte on, past the
            // end of a line of five.
            std::string fields = lines[n].substr(0, lines[n].find_last_not_of(' ') + 1);
            if (fields.size() <= 5)
                return where + " is a colour line that ends before its fields";
            fields = fields.substr(6);
            colours += static_cast<long long>(fields.substr(0, fields.find('\0')).size() / 8);
        }
        else if (line.compare(0, 2, "v ") == 0)
        {
            const int read = floats(line.substr(2), 7);
            if (read != 3 && read != 4 && read != 6 && read != 7)
                return where + " gives a vertex other than 3, 4, 6 or 7 numbers";
            ++vertices.count;
            if (read >= 6)
                ++colours;
        }
        else if (line.compare(0, 3, "vt ") == 0)
        {
            const int read = floats(line.substr(3), 3);
            if (read < 2)
                return where + " gives a texture coordinate fewer than 2 numbers";
            ++texCoords.count;
        }
        else if (line.compare(0, 3, "vn ") == 0)
        {
            if (floats(line.substr(3), 3) != 3)
                return where + " gives a normal other than 3 numbers";
            ++normals.count;
        }
        else if (line.compare(0, 2, "f ") == 0 || line.compare(0, 2, "l ") == 0 || line.compare(0, 2, "p ") == 0)
        {
            std::vector<long long> v, t, nrm;
            std::size_t at = 2;
            while (at < line.size())
            {
                while (at < line.size() && line[at] == ' ')
                    ++at;
                if (at >= line.size())
                    break;
                long long values[3];
                if (scan(line, at, "d/d/d", values) == 3)
                {
                    v.push_back(values[0]);
                    t.push_back(values[1]);
                    nrm.push_back(values[2]);
                }
                else if (scan(line, at, "d//d", values) == 2)
                {
                    v.push_back(values[0]);
                    nrm.push_back(values[1]);
                }
                else if (scan(line, at, "d/d", values) == 2)
                {
                    v.push_back(values[0]);
                    t.push_back(values[1]);
                }
                else if (scan(line, at, "d", values) == 1)
                    v.push_back(values[0]);
                while (at < line.size() && line[at] != ' ')
                    ++at;
            }
            // A face with normals is turned round when its own normal points
            // away from theirs; that normal is summed over the corners after
            // the first two, a count that wraps for a face of one corner.
            if (line[0] == 'f' && v.size() == 1 && nrm.size() == 1)
                return where + " gives a face with a normal only one vertex";
            // Lists of another length than the vertices' are dropped unread.
            const std::pair<std::vector<long long>*, Kind*> lists[] = {
                {&v, &vertices}, {&t, &texCoords}, {&nrm, &normals}};
            for (const auto& [list, kind] : lists)
                if (list->size() == v.size())
                    for (long long index : *list)
                        if (!remap(index, *kind))
                            return where + " names " + kind->name + " " + std::to_string(index) + ", which is none";
        }
    }
    for (const Kind* kind : {&vertices, &texCoords, &normals})
        if (kind->greatest >= kind->count)
            return "OBJ faces name " + std::string(kind->name) + " " + std::to_string(kind->greatest + 1) + " of " +
                   std::to_string(kind->count);
    if (colours != 0 && vertices.greatest >= colours)
        return "OBJ faces name vertex " + std::to_string(vertices.greatest + 1) + " of " + std::to_string(colours) +
               " coloured";
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
