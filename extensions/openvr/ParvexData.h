#pragma once
// Reading the arguments of extension and sensor commands and leaving their
// results, as the script bridge hands them over: "command" is an int, "x" a
// float (0 when missing or of another type), and a result is a new
// interpreter object under "PythonReturnValue". Results are made with the
// interpreter lock held by the caller.

#include "core/Data.h"

#include <Python.h>

#include <cstdint>
#include <vector>

namespace parvexdata {

// "command" as an int; 0 when missing or not an int.
int command(const quv::Data& data);
// "x" as a float; 0 when missing or not a float.
float x(const quv::Data& data);
// The value truncated toward zero, saturated at the int range; NaN gives 0.
int truncated(double value);
// Stores the new reference as the command's result; a null object stores nothing.
void setResult(quv::Data& data, PyObject* result);
// A new list of ints or floats.
PyObject* intList(const std::vector<long>& values);
PyObject* floatList(const std::vector<float>& values);
// A new byte string of the bytes.
PyObject* bytes(const std::vector<char>& buffer);

} // namespace parvexdata
