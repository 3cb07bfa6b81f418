// PLY files. The reader (a C library inside the scene graph's plug-in) reads
// the header line by line and takes the first word of each without counting
// the words, the name and count of an element and the type and name of a
// property likewise, and a property as belonging to the last element. Of the
// data it reads only the elements named "vertex" and "face", in header order,
// each from where the last one ended and by the first element of its name; a
// data line must hold every value its properties take, and a list count
// sizes an allocation before anything is read. Faces of three or four
// vertices become the geometry's indices, which nothing checks, over a vertex
// array that only a vertex element makes. It stops,
// safely, where the data ends. A header without elements, or an element
// without properties, leaves a pointer unset that closing the file frees; a
// first line other than "ply", or a format line it does not know, makes it
// give up with the file left open, so every such read costs a descriptor.

#include "scene/checks/FormatChecks.h"
#include "scene/checks/TextLines.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace LoaderUtils {
namespace checks {

namespace {

struct Type
{
    const char* name;
    int size;
    bool integer;
    bool isSigned;
};

// The reader's own type names.
const Type kTypes[] = {
    {"char", 1, true, true},   {"short", 2, true, true},  {"int", 4, true, true},       {"uchar", 1, true, false},
    {"ushort", 2, true, false}, {"uint", 4, true, false},  {"float", 4, false, true},    {"double", 8, false, true},
    {"float32", 4, false, true}, {"uint8", 1, true, false}, {"int32", 4, true, true},
};

const Type* typeNamed(const std::string& name)
{
    for (const Type& type : kTypes)
        if (name == type.name)
            return &type;
    return nullptr;
}

struct Property
{
    std::string name;
    const Type* type = nullptr;      // null: a type the reader does not know
    const Type* countType = nullptr; // lists only
    bool list = false;
};

struct Element
{
    std::string name;
    long long count = 0;
    std::vector<Property> properties;
};

enum class Format
{
    None,
    Ascii,
    LittleEndian,
    BigEndian
};

struct Header
{
    Format format = Format::None;
    std::vector<Element> elements;
};

std::string headerLine(const TextLine& line) { return "PLY header line " + std::to_string(line.number); }

// The header as the reader takes it; the reason it cannot, or empty.
std::string readHeader(TextLines& lines, Header& header)
{
    TextLine line;
    while (lines.next(line))
    {
        if (!line.readable())
            return line.problem("PLY header");
        const std::vector<std::string>& w = line.words;
        if (w.empty())
            return headerLine(line) + " has no words";
        if (line.number == 1 && w[0] != "ply")
            return "PLY file does not start with a line 'ply'";
        if (w[0] == "end_header")
            break;
        if (w[0] == "format")
        {
            header.format = w.size() != 3                    ? Format::None
                            : w[1] == "ascii"                ? Format::Ascii
                            : w[1] == "binary_little_endian" ? Format::LittleEndian
                            : w[1] == "binary_big_endian"    ? Format::BigEndian
                                                             : Format::None;
            if (header.format == Format::None)
                return headerLine(line) + " gives a format the reader does not know";
        }
        else if (w[0] == "element")
        {
            if (w.size() < 3)
                return headerLine(line) + " gives an element no name or count";
            header.elements.push_back(Element{w[1], std::atoi(w[2].c_str()), {}});
        }
        else if (w[0] == "property")
        {
            if (header.elements.empty())
                return headerLine(line) + " has a property before any element";
            Property property;
            property.list = w.size() > 1 && w[1] == "list";
            if (w.size() < (property.list ? 5u : 3u))
                return headerLine(line) + (property.list ? " gives a list no count type, value type or name"
                                                         : " gives a property no type or name");
            property.name = w[property.list ? 4 : 2];
            property.type = typeNamed(w[property.list ? 3 : 1]);
            if (property.list)
            {
                property.countType = typeNamed(w[2]);
                if (property.countType && !property.countType->integer)
                    return headerLine(line) + " counts a list by '" + w[2] + "', which is no integer type";
            }
            header.elements.back().properties.push_back(property);
        }
    }
    if (header.elements.empty())
        return "PLY header names no element";
    for (const Element& element : header.elements)
        if (element.properties.empty())
            return "PLY element '" + element.name + "' has no properties";
    if (header.format == Format::None)
        return "PLY header names no format";
    return std::string();
}

const Element* firstNamed(const Header& header, const std::string& name)
{
    for (const Element& element : header.elements)
        if (element.name == name)
            return &element;
    return nullptr;
}

// The property a face's indices come from: the first "vertex_indices", else the first "vertex_index".
const Property* indexProperty(const Element& face)
{
    for (const char* name : {"vertex_indices", "vertex_index"})
        for (const Property& property : face.properties)
            if (property.name == name)
                return &property;
    return nullptr;
}

// What the data gives the geometry: the vertices read and the indices of
// the faces of three or four vertices.
struct Geometry
{
    bool vertexArray = false; // made when the reader comes to a vertex element
    bool made = false;        // an element was read whole: the reader makes geometry
    long long vertices = 0;
    std::vector<double> indices;
};

// One element's values, one instance at a time, in the file's format.
class DataReader
{
public:
    DataReader(const Header& header, TextLines& lines, const char* bytes, std::size_t size)
        : _ascii(header.format == Format::Ascii), _bigEndian(header.format == Format::BigEndian), _lines(lines),
          _bytes(reinterpret_cast<const unsigned char*>(bytes)), _size(size)
    {
    }

    // Reads one instance: true when it was read whole, false where the reader
    // stops (the end of the data, a type it does not know) or with `reason`
    // set where it would fail unsafely. Values of `indices` go to `values`.
    bool instance(const Element& element, const Property* indices, std::vector<double>& values, std::string& reason)
    {
        values.clear();
        if (_ascii && !nextLine(reason))
            return false;
        for (const Property& property : element.properties)
        {
            if (!property.type || (property.list && !property.countType))
                return false;
            if (!property.list)
            {
                double ignored;
                if (!value(*property.type, ignored, element, reason))
                    return false;
                continue;
            }
            double count = 0.0;
            if (!value(*property.countType, count, element, reason))
                return false;
            if (count < 0.0)
            {
                reason = "PLY list of a " + element.name + " has a negative count";
                return false;
            }
            if (count > available(*property.type))
            {
                reason = "PLY list of a " + element.name + " counts more values than the " +
                         (_ascii ? "line holds" : "file holds");
                return false;
            }
            for (long long i = 0; i < static_cast<long long>(count); ++i)
            {
                double item = 0.0;
                if (!value(*property.type, item, element, reason))
                    return false;
                if (&property == indices)
                    values.push_back(item);
            }
        }
        return true;
    }

private:
    bool nextLine(std::string& reason)
    {
        TextLine line;
        if (!_lines.next(line))
            return false;
        if (!line.readable())
        {
            reason = line.problem("PLY data");
            return false;
        }
        _words = line.words;
        _lineNumber = line.number;
        _word = 0;
        return true;
    }

    double available(const Type& type) const
    {
        return static_cast<double>(_ascii ? _words.size() - _word : (_size - _at) / type.size);
    }

    bool value(const Type& type, double& out, const Element& element, std::string& reason)
    {
        if (_ascii)
        {
            if (_word >= _words.size())
            {
                reason = "PLY data line " + std::to_string(_lineNumber) + " holds fewer values than a " +
                         element.name + " takes";
                return false;
            }
            const char* word = _words[_word++].c_str();
            out = !type.integer ? std::strtod(word, nullptr)
                  : type.isSigned || type.size < 4 ? static_cast<double>(std::atoi(word))
                                                    : static_cast<double>(static_cast<int>(std::strtoul(word, nullptr, 10)));
            return true;
        }
        if (_size - _at < static_cast<std::size_t>(type.size))
            return false;
        out = binaryValue(_bytes + _at, type);
        _at += type.size;
        return true;
    }

    double binaryValue(const unsigned char* p, const Type& type) const
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < type.size; ++i)
            bits |= std::uint64_t(p[_bigEndian ? type.size - 1 - i : i]) << (8 * i);
        if (!type.integer)
        {
            if (type.size == 4)
            {
                float value;
                const std::uint32_t narrow = static_cast<std::uint32_t>(bits);
                std::memcpy(&value, &narrow, sizeof value);
                return value;
            }
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        if (type.isSigned && (bits >> (8 * type.size - 1)) & 1u)
            return static_cast<double>(static_cast<std::int64_t>(bits | (~std::uint64_t(0) << (8 * type.size))));
        // An unsigned int comes back as an int.
        return type.size == 4 ? static_cast<double>(static_cast<std::int32_t>(bits)) : static_cast<double>(bits);
    }

    bool _ascii;
    bool _bigEndian;
    TextLines& _lines;
    std::vector<std::string> _words;
    std::size_t _word = 0;
    int _lineNumber = 0;
    const unsigned char* _bytes;
    std::size_t _size;
    std::size_t _at = 0;
};

// Reads the data as the reader does; the reason it would fail unsafely, or empty.
std::string readData(const Header& header, TextLines& lines, const char* bytes, std::size_t size, Geometry& geometry)
{
    DataReader reader(header, lines, bytes, size);
    std::vector<double> values;
    std::string reason;
    for (const Element& listed : header.elements)
    {
        if (listed.name != "vertex" && listed.name != "face")
            continue;
        const Element& element = *firstNamed(header, listed.name);
        const bool face = element.name == "face";
        const Property* indices = face ? indexProperty(element) : nullptr;
        if (indices && !indices->list)
            return "PLY face indices are not a list";
        // The only list the reader asks for is the face's indices. In a text
        // file it sizes the items of a list it did not ask for by a type it
        // never set, and a list in place of a vertex value it asks for is
        // stored over that value.
        for (const Property& property : element.properties)
        {
            if (property.list && &property != indices && (!face || header.format == Format::Ascii))
                return "PLY " + element.name + " property '" + property.name + "' is a list the reader cannot take";
            // A type it does not know does not stop it: it reads on with a
            // value of no size and makes geometry of what it has not read.
            if (!property.type || (property.list && !property.countType))
                return "PLY " + element.name + " property '" + property.name + "' has a type the reader does not know";
        }
        geometry.vertexArray = geometry.vertexArray || !face;
        for (long long i = 0; i < element.count; ++i)
        {
            if (!reader.instance(element, indices, values, reason))
                return reason;
            if (!face)
                ++geometry.vertices;
            else if (!values.empty() && ((values.size() & 0xFF) == 3 || (values.size() & 0xFF) == 4))
                geometry.indices.insert(geometry.indices.end(), values.begin(),
                                        values.begin() + static_cast<long>(values.size() & 0xFF));
        }
        geometry.made = true;
    }
    return std::string();
}

} // namespace

std::string plyRefusal(const char* bytes, std::size_t size)
{
    TextLines lines(bytes, size);
    Header header;
    std::string reason = readHeader(lines, header);
    if (!reason.empty())
        return reason;
    Geometry geometry;
    reason = readData(header, lines, bytes + lines.offset(), size - lines.offset(), geometry);
    if (!reason.empty())
        return reason;
    if (geometry.made && !geometry.vertexArray)
        return "PLY faces come without a vertex element";
    for (double index : geometry.indices)
        if (!(index >= 0.0 && index < static_cast<double>(geometry.vertices)))
            return "PLY face names vertex " + std::to_string(static_cast<long long>(index)) + " of " +
                   std::to_string(geometry.vertices);
    return std::string();
}

} // namespace checks
} // namespace LoaderUtils
