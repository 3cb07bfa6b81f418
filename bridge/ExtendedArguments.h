#pragma once
// The argument tuple of an extended command, read by a format of its own:
// 'i' an int read as _ipcSend reads one (int, bool, __index__ objects, finite
// floats truncated, 32-bit range), 'O' any object, 'K' an unsigned 64-bit
// value (bits beyond 64 dropped), 's' a str as UTF-8. A mismatch raises the
// interpreter's own error.

#include "bridge/PythonApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuvPython {

class ExtendedArguments
{
public:
    // False with the script error set when the tuple does not fit the format.
    bool parse(PyObject* arguments, const char* format);

    // The item at the index, read by its format character.
    int intAt(std::size_t index) const { return _ints[index]; }
    PyObject* objectAt(std::size_t index) const { return _objects[index]; }
    std::uint64_t maskAt(std::size_t index) const { return _masks[index]; }
    const char* textAt(std::size_t index) const { return _texts[index]; }

private:
    std::vector<PyObject*> _objects; // borrowed from the tuple
    std::vector<int> _ints;
    std::vector<std::uint64_t> _masks;
    std::vector<const char*> _texts;
};

// The positional arguments of a call as a tuple (None gives ()), and the
// keywords as a dict or null (None gives null); null with the interpreter's
// error for anything a call could not take.
PyObject* CallArgumentsTuple(PyObject* arguments);
bool CallKeywords(PyObject* keywords, PyObject*& dictionary);

} // namespace QuvPython
