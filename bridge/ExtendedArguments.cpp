#include "bridge/PythonApi.h"

#include "bridge/ExtendedArguments.h"

#include "bridge/PyRef.h"
#include "bridge/QuvCoreModule.h"

#include <cstring>

namespace QuvPython {

namespace {

bool readInt(PyObject* object, std::size_t position, int& value)
{
    if (ReadScriptInt(object, value))
        return true;
    if (!PyErr_Occurred())
    {
        PyErr_Format(PyExc_TypeError, "argument %zu must be an int in the 32-bit range, not %.200s",
            position, Py_TYPE(object)->tp_name);
    }
    return false;
}

bool readMask(PyObject* object, std::uint64_t& value)
{
    PyRef index(PyNumber_Index(object));
    if (!index)
        return false;
    unsigned long long mask = PyLong_AsUnsignedLongLongMask(index.get());
    if (mask == static_cast<unsigned long long>(-1) && PyErr_Occurred())
        return false;
    value = mask;
    return true;
}

bool readText(PyObject* object, std::size_t position, const char*& text)
{
    if (!PyUnicode_Check(object))
    {
        PyErr_Format(PyExc_TypeError, "argument %zu must be str, not %.200s", position, Py_TYPE(object)->tp_name);
        return false;
    }
    Py_ssize_t size = 0;
    text = PyUnicode_AsUTF8AndSize(object, &size);
    if (!text)
        return false;
    if (std::strlen(text) != static_cast<std::size_t>(size))
    {
        PyErr_SetString(PyExc_ValueError, "embedded null character");
        return false;
    }
    return true;
}

} // namespace


bool ExtendedArguments::parse(PyObject* arguments, const char* format)
{
    std::size_t count = std::strlen(format);
    if (!PyTuple_Check(arguments))
    {
        PyErr_Format(PyExc_TypeError, "extended command arguments must be a tuple, not %.200s",
            Py_TYPE(arguments)->tp_name);
        return false;
    }
    if (static_cast<std::size_t>(PyTuple_GET_SIZE(arguments)) != count)
    {
        PyErr_Format(PyExc_TypeError, "function takes exactly %zu arguments (%zd given)", count,
            PyTuple_GET_SIZE(arguments));
        return false;
    }
    _objects.assign(count, nullptr);
    _ints.assign(count, 0);
    _masks.assign(count, 0);
    _texts.assign(count, nullptr);
    for (std::size_t i = 0; i < count; ++i)
    {
        PyObject* item = PyTuple_GET_ITEM(arguments, static_cast<Py_ssize_t>(i));
        _objects[i] = item;
        bool ok = true;
        if (format[i] == 'i')
            ok = readInt(item, i + 1, _ints[i]);
        else if (format[i] == 'K')
            ok = readMask(item, _masks[i]);
        else if (format[i] == 's')
            ok = readText(item, i + 1, _texts[i]);
        if (!ok)
            return false;
    }
    return true;
}

PyObject* CallArgumentsTuple(PyObject* arguments)
{
    if (arguments == Py_None)
        return PyTuple_New(0);
    if (PyTuple_Check(arguments))
        return Py_NewRef(arguments);
    PyObject* tuple = PySequence_Tuple(arguments);
    if (!tuple && PyErr_ExceptionMatches(PyExc_TypeError))
    {
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "argument after * must be an iterable, not %.200s",
            Py_TYPE(arguments)->tp_name);
    }
    return tuple;
}

bool CallKeywords(PyObject* keywords, PyObject*& dictionary)
{
    dictionary = nullptr;
    if (keywords == Py_None)
        return true;
    if (!PyDict_Check(keywords))
    {
        PyErr_Format(PyExc_TypeError, "argument after ** must be a dict, not %.200s", Py_TYPE(keywords)->tp_name);
        return false;
    }
    dictionary = keywords;
    return true;
}

} // namespace QuvPython
