#include "bridge/PythonApi.h"

#include "bridge/events/PyEventHandler.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/WindowMessage.h"

#include <cstdint>

namespace {

PyObject* low32(std::uint64_t value)
{
    return PyLong_FromLong(static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFu)));
}

} // namespace

PyEventHandler::~PyEventHandler()
{
    for (const auto& entry : _callbacks)
    {
        QuvPython::AddScriptHandlerCount(entry.first, -1);
        QuvPython::DecRefLocked(entry.second);
    }
}

void PyEventHandler::handleWindowMessage(quv::WindowMessage& message)
{
    if (!callbacksEnabled || !_enabled || !QuvPython::bridge().interpreterRunning)
        return;
    // Runs on the window thread: the event object and the result below must
    // be released before the lock goes.
    QuvPython::InterpreterLock lock;
    PyObject* callable = callback(WINDOW_EVENT);
    QuvPython::PyRef object(callable ? QuvPython::NewEventObject() : nullptr);
    if (object)
    {
        QuvPython::SetAttrSteal(object.get(), "hWnd", low32(message.window));
        QuvPython::SetAttrSteal(object.get(), "message", low32(message.message));
        QuvPython::SetAttrSteal(object.get(), "wParam", low32(message.wParam));
        QuvPython::SetAttrSteal(object.get(), "lParam", low32(static_cast<std::uint64_t>(message.lParam)));
        QuvPython::PyRef result(PyObject_CallOneArg(callable, object.get()));
        if (!result)
            QuvPython::PrintError();
        else if (result.get() != Py_None)
        {
            long long value = PyLong_AsLongLong(result.get());
            if (value == -1 && PyErr_Occurred())
                PyErr_Clear();
            else
            {
                message.handled = true;
                message.result = static_cast<quv::win::LRESULT>(value);
            }
        }
    }
}

void PyEventHandler::handleEvent(const quv::Event& event)
{
    if (!callbacksEnabled || !_enabled)
        return;
    PyObject* callable = callback(event.id);
    Quv* quv = QuvPython::engine();
    if (callable && quv && quv->Context_IsController())
        QuvPython::CallScriptHandler(callable, event);
}

void PyEventHandler::setCallback(int eventId, PyObject* callable, int priority)
{
    Quv* quv = QuvPython::engine();
    auto found = _callbacks.find(eventId);
    if (found != _callbacks.end())
    {
        PyObject* old = found->second;
        _callbacks.erase(found);
        if (quv)
            quv->Event_Unregister(eventId, this);
        QuvPython::AddScriptHandlerCount(eventId, -1);
        Py_DECREF(old);
    }
    if (!callable)
        return;
    Py_INCREF(callable);
    _callbacks[eventId] = callable;
    if (quv)
        quv->Event_Register(eventId, this, priority);
    QuvPython::AddScriptHandlerCount(eventId, 1);
}

void PyEventHandler::clearCallbacks()
{
    Quv* quv = QuvPython::engine();
    if (quv)
        quv->Event_Unregister(this);
    std::map<int, PyObject*> callbacks;
    callbacks.swap(_callbacks);
    for (const auto& entry : callbacks)
    {
        QuvPython::AddScriptHandlerCount(entry.first, -1);
        Py_DECREF(entry.second);
    }
}

PyObject* PyEventHandler::callback(int eventId) const
{
    auto found = _callbacks.find(eventId);
    return found == _callbacks.end() ? nullptr : found->second;
}

void PyEventHandler::startTimer(int timerId, double interval, int repeat)
{
    Quv* quv = QuvPython::engine();
    if (!quv)
        return;
    quv->Event_StartTimer(this, timerId, interval, repeat);
    if (!_enabled)
        quv->Event_PauseTimer(this, true);
}

void PyEventHandler::killTimer(int timerId)
{
    if (Quv* quv = QuvPython::engine())
        quv->Event_KillTimer(this, timerId);
}

void PyEventHandler::addWindowMessage(unsigned message)
{
    if (Quv* quv = QuvPython::engine())
        quv->Event_AddWindowMessage(this, message);
}

void PyEventHandler::removeWindowMessage(unsigned message)
{
    if (Quv* quv = QuvPython::engine())
        quv->Event_RemoveWindowMessage(this, message);
}

void PyEventHandler::clearWindowMessages()
{
    if (Quv* quv = QuvPython::engine())
        quv->Event_ClearWindowMessage(this);
}

void PyEventHandler::setEnabled(bool enabled)
{
    _enabled = enabled;
    if (Quv* quv = QuvPython::engine())
        quv->Event_PauseTimer(this, !enabled);
}

void PyProfileEventHandler::handleEvent(const quv::Event& event)
{
    QuvPython::ProfileScriptEnter();
    PyEventHandler::handleEvent(event);
    QuvPython::ProfileScriptLeave();
}
