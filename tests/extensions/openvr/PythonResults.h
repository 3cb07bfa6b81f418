#pragma once
// The interpreter objects the extension leaves under "PythonReturnValue",
// read back in a test program that runs its own interpreter.

#include "core/Data.h"

#include <Python.h>

#include <string>
#include <vector>

namespace quvtest {

// Starts the interpreter once for the program.
inline void ensureInterpreter()
{
    if (!Py_IsInitialized())
        Py_InitializeEx(0);
}

// The result's reference, taken out of the record (null when none).
inline PyObject* takeResult(quv::Data& data)
{
    PyObject* result = data.getValueOr<PyObject*>("PythonReturnValue", nullptr);
    data.eraseValue("PythonReturnValue");
    return result;
}

// The result as numbers: a list of ints or floats, or one number; empty when
// there is no result. The reference is released.
inline std::vector<double> numbersOf(quv::Data& data)
{
    std::vector<double> numbers;
    PyObject* result = takeResult(data);
    if (!result)
        return numbers;
    if (PyList_Check(result))
    {
        for (Py_ssize_t i = 0; i < PyList_Size(result); ++i)
            numbers.push_back(PyFloat_AsDouble(PyList_GetItem(result, i)));
    }
    else
        numbers.push_back(PyFloat_AsDouble(result));
    Py_DECREF(result);
    return numbers;
}

// The type name of the result ("list", "float", "int", "bytes"), "none" without one.
inline std::string resultType(quv::Data& data)
{
    PyObject* result = data.getValueOr<PyObject*>("PythonReturnValue", nullptr);
    return result ? Py_TYPE(result)->tp_name : "none";
}

// A command record as the bridge builds it.
inline quv::Data commandData(int command, float x = 0.0f)
{
    quv::Data data;
    data.setValue("command", command);
    data.setValue("x", x);
    return data;
}

} // namespace quvtest
