#include "bridge/PythonApi.h"

#include "bridge/events/PyFuncEventHandler.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterHost.h"
#include "bridge/events/ScriptEventDispatch.h"
#include "core/Quv.h"

#include <osg/ref_ptr>

#include <map>

namespace {

const char* const kCapsuleName = "<PyFunEventHandler>";

struct FuncHandlerRegistry
{
    // Callable address -> handler; the only lasting reference to each handler.
    std::map<PyObject*, osg::ref_ptr<PyFuncEventHandler>> handlers;
    // Callable -> capsule with the handler's pointer, looked up by equality.
    PyObject* dictionary = nullptr;
};

FuncHandlerRegistry& registry()
{
    static FuncHandlerRegistry instance;
    return instance;
}

PyFuncEventHandler* lookUp(PyObject* callable)
{
    PyObject* capsule = PyDict_GetItemWithError(registry().dictionary, callable);
    if (!capsule)
    {
        PyErr_Clear();
        return nullptr;
    }
    if (!PyCapsule_IsValid(capsule, kCapsuleName))
        return nullptr;
    return static_cast<PyFuncEventHandler*>(PyCapsule_GetPointer(capsule, kCapsuleName));
}

} // namespace

PyFuncEventHandler::PyFuncEventHandler(PyObject* callable) : _callable(callable)
{
    Py_INCREF(_callable);
}

PyFuncEventHandler::~PyFuncEventHandler() { QuvPython::DecRefLocked(_callable); }

void PyFuncEventHandler::handleEvent(const quv::Event& event)
{
    Quv* quv = QuvPython::engine();
    if (quv && quv->Context_IsController())
        QuvPython::CallScriptHandler(_callable, event);
}

PyFuncEventHandler* PyFuncEventHandler::get(PyObject* callable)
{
    FuncHandlerRegistry& r = registry();
    if (!r.dictionary)
        r.dictionary = PyDict_New();
    if (!r.dictionary)
        return nullptr;
    if (PyFuncEventHandler* found = lookUp(callable))
        return found;
    osg::ref_ptr<PyFuncEventHandler> handler = new PyFuncEventHandler(callable);
    PyObject* capsule = PyCapsule_New(handler.get(), kCapsuleName, nullptr);
    if (!capsule || PyDict_SetItem(r.dictionary, callable, capsule) < 0)
    {
        // An unhashable callable cannot be found again; the handler still
        // serves this one call and the sweep drops it.
        PyErr_Clear();
    }
    Py_XDECREF(capsule);
    r.handlers[callable] = handler;
    return handler.get();
}

namespace QuvPython {

void SweepFuncHandlers()
{
    FuncHandlerRegistry& r = registry();
    for (auto it = r.handlers.begin(); it != r.handlers.end();)
    {
        if (it->second->referenceCount() != 1)
        {
            ++it;
            continue;
        }
        if (r.dictionary && PyDict_DelItem(r.dictionary, it->first) < 0)
            PyErr_Clear();
        it = r.handlers.erase(it);
    }
}

void ClearFuncHandlers()
{
    FuncHandlerRegistry& r = registry();
    Py_CLEAR(r.dictionary);
    r.handlers.clear();
}

int FuncHandlerCount() { return static_cast<int>(registry().handlers.size()); }

} // namespace QuvPython
