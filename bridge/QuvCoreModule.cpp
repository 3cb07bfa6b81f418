#include "bridge/PythonApi.h"

#include "bridge/QuvCoreModule.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ExtendedCommands.h"
#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "core/Quv.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace QuvPython {

namespace {

// An int, a bool, an object with __index__ or a finite float (truncated as
// the 32-bit long of the original platform read it), in [low, high].
bool readInteger(PyObject* object, long long low, long long high, long long& out)
{
    // A plain int, what scripts nearly always pass, needs no index object.
    if (PyLong_CheckExact(object))
    {
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
        if (overflow || value < low || value > high)
            return false;
        out = value;
        return true;
    }
    if (PyFloat_Check(object))
    {
        double value = std::trunc(PyFloat_AS_DOUBLE(object));
        if (!std::isfinite(value) || value < static_cast<double>(low) || value > static_cast<double>(high))
            return false;
        out = static_cast<long long>(value);
        return true;
    }
    PyRef index(PyNumber_Index(object));
    if (!index)
    {
        PyErr_Clear();
        return false;
    }
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(index.get(), &overflow);
    if (overflow || (value == -1 && PyErr_Occurred()))
    {
        PyErr_Clear();
        return false;
    }
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

bool readInt32(PyObject* object, std::int32_t& out)
{
    long long value = 0;
    if (!readInteger(object, INT_MIN, INT_MAX, value))
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

// param2: the signed range, or 2^31 .. 2^32-1 kept as its 32-bit pattern.
bool readParam2(PyObject* object, std::int32_t& out)
{
    long long value = 0;
    if (!readInteger(object, INT_MIN, UINT_MAX, value))
        return false;
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xffffffffLL));
    return true;
}

// A float argument narrowed to the record's 32-bit float; values beyond its
// range become infinities rather than an undefined conversion.
bool readFloat(PyObject* object, float& out)
{
    double value = PyFloat_CheckExact(object) ? PyFloat_AS_DOUBLE(object) : PyFloat_AsDouble(object);
    if (value == -1.0 && PyErr_Occurred())
    {
        PyErr_Clear();
        return false;
    }
    if (value > FLT_MAX)
        out = INFINITY;
    else if (value < -FLT_MAX)
        out = -INFINITY;
    else
        out = static_cast<float>(value);
    return true;
}

// The message's bytes, followed by a zero byte that handlers rely on.
class Message
{
public:
    // False with the script error set.
    bool read(PyObject* object)
    {
        if (PyBytes_Check(object))
        {
            // A bytes object keeps a zero byte after its data.
            _data = PyBytes_AS_STRING(object);
            _size = PyBytes_GET_SIZE(object);
            return true;
        }
        if (PyUnicode_Check(object))
            return readText(object);
        return readBuffer(object);
    }
    const char* data() const { return _data; }
    std::int32_t size() const { return static_cast<std::int32_t>(_size); }

private:
    bool readText(PyObject* object)
    {
        if (PyUnicode_IS_COMPACT_ASCII(object))
        {
            // ASCII is its own UTF-8, and the string keeps a zero byte after
            // it: used in place.
            _data = static_cast<const char*>(PyUnicode_DATA(object));
            _size = PyUnicode_GET_LENGTH(object);
            return true;
        }
        _encoded.reset(PyUnicode_AsEncodedString(object, "utf-8", "surrogateescape"));
        if (!_encoded)
        {
            PyErr_Clear();
            PyErr_SetString(PyExc_ValueError, "Unicode message cannot be encoded to UTF-8");
            return false;
        }
        _data = PyBytes_AS_STRING(_encoded.get());
        _size = PyBytes_GET_SIZE(_encoded.get());
        return true;
    }

    bool readBuffer(PyObject* object)
    {
        if (!PyObject_CheckBuffer(object))
        {
            PyErr_SetString(PyExc_TypeError, "message must be a string");
            return false;
        }
        Py_buffer view;
        if (PyObject_GetBuffer(object, &view, PyBUF_SIMPLE) < 0)
            return false;
        // A buffer has no zero byte after its data, and its owner may change
        // it while the handler runs: the handler gets a copy.
        _copy.assign(static_cast<const char*>(view.buf), static_cast<std::size_t>(view.len));
        PyBuffer_Release(&view);
        _data = _copy.c_str();
        _size = static_cast<Py_ssize_t>(_copy.size());
        return true;
    }

    const char* _data = "";
    Py_ssize_t _size = 0;
    PyRef _encoded;
    std::string _copy;
};

PyObject* typeError(const char* text)
{
    PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

// Keyword arguments get the interpreter's own refusal of a function that
// takes a tuple (the text of a refusing vector call would name the module).
bool refusedKeywords(PyObject* keywordNames, const char* function)
{
    if (!keywordNames || PyTuple_GET_SIZE(keywordNames) == 0)
        return false;
    PyErr_Format(PyExc_TypeError, "%.200s() takes no keyword arguments", function);
    return true;
}

PyObject* ProfiledIpcSend(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames)
{
    ProfileScriptPause();
    PyObject* result = IpcSend(self, arguments, count, keywordNames);
    ProfileScriptResume();
    return result;
}

PyObject* ProfiledIpcSendEx(PyObject* self, PyObject* const* arguments, Py_ssize_t count, PyObject* keywordNames)
{
    ProfileScriptPause();
    PyObject* result = IpcSendEx(self, arguments, count, keywordNames);
    ProfileScriptResume();
    return result;
}

// A vector-call function as the table's PyCFunction: the interpreter calls it
// by the flags, with the arguments in place and no tuple.
PyCFunction vectorCall(PyObject* (*function)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*))
{
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

PyMethodDef g_plainMethods[] = {
    {"_ipcSend", vectorCall(&IpcSend), METH_FASTCALL | METH_KEYWORDS, nullptr},
    {"_ipcSendEx", vectorCall(&IpcSendEx), METH_FASTCALL | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyMethodDef g_profiledMethods[] = {
    {"_ipcSend", vectorCall(&ProfiledIpcSend), METH_FASTCALL | METH_KEYWORDS, nullptr},
    {"_ipcSendEx", vectorCall(&ProfiledIpcSendEx), METH_FASTCALL | METH_KEYWORDS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyModuleDef g_module = {PyModuleDef_HEAD_INIT, "_quvcore", nullptr, -1, g_plainMethods,
                        nullptr, nullptr, nullptr, nullptr};

} // namespace

bool ReadScriptInt(PyObject* object, int& value)
{
    std::int32_t read = 0;
    if (!readInt32(object, read))
        return false;
    value = read;
    return true;
}

PyObject* InitQuvCoreModule()
{
    Quv* quv = engine();
    g_module.m_methods = quv && quv->Profiler_GetEnabled() ? g_profiledMethods : g_plainMethods;
    return PyModule_Create(&g_module);
}

PyObject* IpcSend(PyObject*, PyObject* const* items, Py_ssize_t count, PyObject* keywordNames)
{
    if (refusedKeywords(keywordNames, "_ipcSend"))
        return nullptr;
    if (count != 8)
        return typeError("Function only accepts 8 arguments");
    QuvCommandRecord record;
    if (!readInt32(items[0], record.command))
        return typeError("command must be an int");
    if (!readInt32(items[1], record.param1))
        return typeError("param1 must be an int");
    if (!readParam2(items[2], record.param2))
        return typeError("param2 must be an int");
    Message message;
    if (!message.read(items[3]))
        return nullptr;
    record.message = message.data();
    record.messageSize = message.size();
    static const char* const floatErrors[] = {"x must be a float", "y must be a float", "z must be a float",
                                              "q must be a float"};
    float* floats[] = {&record.x, &record.y, &record.z, &record.q};
    for (int i = 0; i < 4; ++i)
        if (!readFloat(items[4 + i], *floats[i]))
            return typeError(floatErrors[i]);
    return CurrentDispatcher()(record);
}

PyObject* IpcSendEx(PyObject*, PyObject* const* items, Py_ssize_t count, PyObject* keywordNames)
{
    if (refusedKeywords(keywordNames, "_ipcSendEx"))
        return nullptr;
    if (count != 2)
        return typeError("Function only accepts 2 arguments");
    std::int32_t command = 0;
    if (!readInt32(items[0], command))
        return typeError("command must be an int");
    return RunExtendedCommand(command, items[1]);
}

} // namespace QuvPython
