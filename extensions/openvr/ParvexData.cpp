#include "extensions/openvr/ParvexData.h"

#include <climits>
#include <cmath>

namespace parvexdata {

int command(const quv::Data& data)
{
    return data.getValueOr<int>("command", 0);
}

float x(const quv::Data& data)
{
    return data.getValueOr<float>("x", 0.0f);
}

int truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void setResult(quv::Data& data, PyObject* result)
{
    if (result)
        data.setValue("PythonReturnValue", result);
}

PyObject* intList(const std::vector<long>& values)
{
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(values.size()));
    for (std::size_t i = 0; list && i < values.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyLong_FromLong(values[i]));
    return list;
}

PyObject* floatList(const std::vector<float>& values)
{
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(values.size()));
    for (std::size_t i = 0; list && i < values.size(); ++i)
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), PyFloat_FromDouble(values[i]));
    return list;
}

PyObject* bytes(const std::vector<char>& buffer)
{
    return PyBytes_FromStringAndSize(buffer.data(), static_cast<Py_ssize_t>(buffer.size()));
}

} // namespace parvexdata
