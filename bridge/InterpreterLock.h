#pragma once
// Scopes of the interpreter lock. Every owner of a script object (a PyRef,
// an argument list, a result) must be released while its thread holds the
// lock: declare the lock first in the scope, so that it is let go last, after
// every owner declared below it. A release without the lock ends the process
// ("the function must be called with the GIL held").

#include "bridge/PythonApi.h"

namespace QuvPython {

// Holds the interpreter lock for its lifetime, from any thread (a thread that
// never ran script code gets a thread state for the time). Taken only when
// asked, so that a delivery nobody wants takes no lock.
class InterpreterLock
{
public:
    explicit InterpreterLock(bool take = true) : _taken(take)
    {
        if (_taken)
            _state = PyGILState_Ensure();
    }
    ~InterpreterLock()
    {
        if (_taken)
            PyGILState_Release(_state);
    }
    InterpreterLock(const InterpreterLock&) = delete;
    InterpreterLock& operator=(const InterpreterLock&) = delete;

private:
    bool _taken;
    PyGILState_STATE _state = PyGILState_UNLOCKED;
};

// Lets go of the interpreter lock for its lifetime when the calling thread
// holds it, so that other threads run script code while this one waits; no
// script object may be touched inside.
class InterpreterUnlocked
{
public:
    InterpreterUnlocked() : _state(Py_IsInitialized() && PyGILState_Check() ? PyEval_SaveThread() : nullptr) {}
    ~InterpreterUnlocked()
    {
        if (_state)
            PyEval_RestoreThread(_state);
    }
    InterpreterUnlocked(const InterpreterUnlocked&) = delete;
    InterpreterUnlocked& operator=(const InterpreterUnlocked&) = delete;

private:
    PyThreadState* _state;
};

} // namespace QuvPython
