#include "bridge/PythonApi.h"

#include "cluster/PyClusterEventArguments.h"

#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "core/EventIds.h"
#include "core/FloatToInt.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

using QuvPython::PyRef;

namespace {

// Separates a text box's old and new text in the payload.
const char ARGUMENT_TEXT_SEPARATOR = 0x1F;

// A fresh quv.Event as the one argument, with each attribute set (the value's
// reference taken over; a value that could not be made becomes None, as in a
// local delivery); null when the object cannot be made.
PyObject* eventObject(std::initializer_list<std::pair<const char*, PyObject*>> attributes)
{
    PyRef object(QuvPython::NewEventObject());
    for (const auto& attribute : attributes)
    {
        PyObject* value = attribute.second;
        if (!value)
        {
            PyErr_Clear();
            value = Py_NewRef(Py_None);
        }
        if (object)
            QuvPython::SetAttrSteal(object.get(), attribute.first, value);
        else
            Py_DECREF(value);
    }
    return object ? QuvPython::SingleTuple(object.release()) : nullptr;
}

// The node object of an id, None when it cannot be made.
PyObject* nodeOrNone(int id)
{
    PyObject* node = QuvPython::NodeObject(id);
    if (node)
        return node;
    PyErr_Clear();
    return Py_NewRef(Py_None);
}

PyObject* text(const char* begin, const char* end)
{
    return QuvPython::StringObject(std::string(begin, end).c_str());
}

// The text box event: only a payload of exactly two texts around one separator.
PyObject* textBoxArguments(const QuvClusterClientMessage& message, const char* payload, std::size_t size)
{
    if (!payload || size == 0)
        return nullptr;
    const char* end = payload + size;
    if (std::count(payload, end, ARGUMENT_TEXT_SEPARATOR) != 1)
        return nullptr;
    const char* separator = std::find(payload, end, ARGUMENT_TEXT_SEPARATOR);
    return eventObject({{"object", nodeOrNone(message.values[0])},
                        {"oldText", text(payload, separator)},
                        {"newText", text(separator + 1, end)},
                        {"key", QuvPython::KeyObject(message.values[1])}});
}

} // namespace

PyObject* ClusterEventArguments(const QuvClusterClientMessage& message, const char* payload, std::size_t payloadSize)
{
    const std::int32_t* values = message.values;
    const float* reals = message.reals;
    switch (message.eventId)
    {
    case KEYDOWN_EVENT:
    case KEYUP_EVENT:
        return QuvPython::SingleTuple(QuvPython::KeyObject(values[0]));
    case MOUSEDOWN_EVENT:
    case MOUSEUP_EVENT:
        return QuvPython::SingleTuple(PyLong_FromLong(values[0]));
    case MOUSEWHEEL_EVENT:
        return QuvPython::SingleTuple(PyFloat_FromDouble(reals[0]));
    case BUTTON_EVENT:
    case SLIDER_EVENT:
    {
        PyRef node(nodeOrNone(values[0]));
        PyRef value(message.eventId == BUTTON_EVENT ? PyLong_FromLong(values[1]) : PyFloat_FromDouble(reals[0]));
        return value ? PyTuple_Pack(2, node.get(), value.get()) : nullptr;
    }
    case TEXTBOX_EVENT:
        return textBoxArguments(message, payload, payloadSize);
    case LIST_EVENT:
        return eventObject({{"object", nodeOrNone(values[0])},
                            {"oldSel", PyLong_FromLong(values[1])},
                            {"newSel", PyLong_FromLong(values[2])}});
    case WINDOW_SIZE_EVENT:
        return eventObject({{"width", PyLong_FromLong(values[0])}, {"height", PyLong_FromLong(values[1])}});
    case MOUSE_MOVE_EVENT:
        // The client sends dx and dy as floats; scripts know them as integers.
        return eventObject({{"x", PyFloat_FromDouble(reals[0])},
                            {"y", PyFloat_FromDouble(reals[1])},
                            {"dx", PyLong_FromLong(quv::truncateToInt(reals[2]))},
                            {"dy", PyLong_FromLong(quv::truncateToInt(reals[3]))}});
    case DOUBLE_CLICK_EVENT:
        return eventObject({{"button", PyLong_FromLong(values[0])}});
    case KEY_CHAR_EVENT:
        return eventObject({{"time", PyFloat_FromDouble(reals[0])}, {"char", QuvPython::CharacterObject(values[0])}});
    default:
        return nullptr;
    }
}
