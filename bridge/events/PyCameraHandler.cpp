#include "bridge/PythonApi.h"

#include "bridge/events/PyCameraHandler.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "bridge/ScriptObjects.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "core/EventIds.h"
#include "core/Quv.h"

#include <osg/ref_ptr>

namespace {

struct MethodName
{
    int eventId;
    const char* name;
};

const MethodName kMethods[] = {
    {KEYDOWN_EVENT, "_camKeyDown"},
    {KEYUP_EVENT, "_camKeyUp"},
    {MOUSEDOWN_EVENT, "_camMouseDown"},
    {MOUSEUP_EVENT, "_camMouseUp"},
    {MOUSEWHEEL_EVENT, "_camMouseWheel"},
    {UPDATE_EVENT, "_camUpdate"},
    {MOUSE_MOVE_EVENT, "_camMouseMove"},
};

// The bridge's one script camera handler; the view manager holds a second
// reference while it is installed.
osg::ref_ptr<PyCameraHandler>& installed()
{
    static osg::ref_ptr<PyCameraHandler> handler;
    return handler;
}

} // namespace

PyCameraHandler::PyCameraHandler(PyObject* object)
{
    for (const MethodName& method : kMethods)
    {
        if (PyObject* callable = QuvPython::CallableAttr(object, method.name))
            _methods[method.eventId] = callable;
    }
    _resetMethod = QuvPython::CallableAttr(object, "_camReset");
    _setResetMethod = QuvPython::CallableAttr(object, "_camSetReset");
    _eventObject = QuvPython::NewEventObject();
    if (_eventObject)
        _arguments = PyTuple_Pack(1, _eventObject);
}

PyCameraHandler::~PyCameraHandler()
{
    for (const auto& method : _methods)
        QuvPython::DecRefLocked(method.second);
    QuvPython::DecRefLocked(_resetMethod);
    QuvPython::DecRefLocked(_setResetMethod);
    QuvPython::DecRefLocked(_viewObject);
    QuvPython::DecRefLocked(_arguments);
    QuvPython::DecRefLocked(_eventObject);
}

void PyCameraHandler::setReset(QuvCameraInfo& info) { callReset(_setResetMethod, info); }

void PyCameraHandler::reset(QuvCameraInfo& info) { callReset(_resetMethod, info); }

bool PyCameraHandler::handleEvent(const quv::Event& event, QuvCameraInfo& info)
{
    auto found = _methods.find(event.id);
    if (found == _methods.end() || !_arguments || !QuvPython::bridge().interpreterRunning)
        return false;
    QuvPython::InterpreterLock lock;
    QuvPython::ClearObjectDict(_eventObject);
    QuvPython::FillInputEventObject(_eventObject, event);
    prepare(info);
    return call(found->second);
}

void PyCameraHandler::callReset(PyObject* method, QuvCameraInfo& info)
{
    if (!method || !_arguments || !QuvPython::bridge().interpreterRunning)
        return;
    QuvPython::InterpreterLock lock;
    QuvPython::ClearObjectDict(_eventObject);
    prepare(info);
    call(method);
}

void PyCameraHandler::prepare(QuvCameraInfo& info)
{
    int viewId = info.getView();
    if (viewId != _viewId || !_viewObject)
    {
        Py_CLEAR(_viewObject);
        _viewId = viewId;
        _viewObject = QuvPython::ViewObject(viewId);
    }
    if (_viewObject)
        QuvPython::SetAttrSteal(_eventObject, "view", Py_NewRef(_viewObject));
}

bool PyCameraHandler::call(PyObject* method)
{
    PyObject* result = PyObject_Call(method, _arguments, nullptr);
    if (!result)
        QuvPython::PrintError();
    bool consumed = result == Py_True;
    Py_XDECREF(result);
    return consumed;
}

namespace QuvPython {

PyObject* ExCmd_SetCameraHandler(PyObject* arguments)
{
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(arguments, "O", &object))
        return nullptr;
    Quv* quv = engine();
    if (IsCameraHandler(object))
    {
        installed() = new PyCameraHandler(object);
        if (quv)
            quv->Event_SetViewHandler(installed().get());
    }
    else
    {
        installed() = nullptr;
        if (quv)
            quv->Event_SetViewHandler(nullptr);
    }
    Py_RETURN_TRUE;
}

PyObject* Cmd_ViewHandler(const QuvCommandRecord& record)
{
    Quv* quv = engine();
    if (!quv)
        Py_RETURN_NONE;
    switch (record.param1)
    {
    case 0:
        quv->Event_ResetViewHandler();
        break;
    case 1:
        quv->Event_SetResetViewHandler();
        break;
    case 2:
        quv->Event_SetViewHandlerView(record.param2);
        break;
    case 3:
        return PyLong_FromLong(quv->Event_GetViewHandlerView());
    default:
        break;
    }
    Py_RETURN_NONE;
}

void ReleaseCameraHandler()
{
    if (!installed())
        return;
    if (Quv* quv = engine())
        quv->Event_SetViewHandler(nullptr);
    installed() = nullptr;
}

} // namespace QuvPython
