#pragma once
// PyFuncEventHandler: a handler for one script callable, attached to one or
// more engine objects' own handler lists (extended commands 9 and 10). The
// registry keeps one handler per callable, found by the interpreter's
// equality, so that an equal bound method made anew finds the handler made
// for the first one and can remove it again.

#include "bridge/PythonApi.h"

#include "core/EventHandler.h"

class PyFuncEventHandler : public quv::EventHandler
{
public:
    // Takes one reference to the callable; the caller holds the interpreter lock.
    explicit PyFuncEventHandler(PyObject* callable);
    // Releases the callable under the interpreter lock.
    ~PyFuncEventHandler() override;

    // Window messages are not offered to per-object handlers.
    void handleWindowMessage(quv::WindowMessage&) override {}
    // In the controlling context, calls the callable by the handler-call rule.
    void handleEvent(const quv::Event& event) override;

    // The registry's handler of the callable, made and registered on first
    // use; the registry holds the only lasting reference. Interpreter lock held.
    static PyFuncEventHandler* get(PyObject* callable);
    // The callable (borrowed).
    PyObject* callable() const { return _callable; }

private:
    PyObject* _callable;
};

namespace QuvPython {

// Drops the registry's handlers that no engine object holds any more.
// Interpreter lock held.
void SweepFuncHandlers();
// Drops every handler of the registry (before the interpreter ends).
// Interpreter lock held.
void ClearFuncHandlers();
// Number of handlers in the registry.
int FuncHandlerCount();

} // namespace QuvPython
