#pragma once
// PyRef: owns one reference to an interpreter object and releases it when it
// goes out of scope. Must be destroyed while the thread holds the interpreter
// lock: in a scope that takes the lock, declare the InterpreterLock
// (bridge/InterpreterLock.h) before any PyRef.

#include "bridge/PythonApi.h"

namespace QuvPython {

class PyRef
{
public:
    PyRef() = default;
    // Takes over a new reference (null allowed).
    explicit PyRef(PyObject* object) : _object(object) {}
    PyRef(PyRef&& other) noexcept : _object(other.release()) {}
    PyRef& operator=(PyRef&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    PyRef(const PyRef&) = delete;
    PyRef& operator=(const PyRef&) = delete;
    ~PyRef() { Py_XDECREF(_object); }

    // Takes a new reference of a borrowed object.
    static PyRef borrow(PyObject* object)
    {
        Py_XINCREF(object);
        return PyRef(object);
    }

    // The object (borrowed), or null.
    PyObject* get() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }
    // Gives up ownership and returns the reference.
    PyObject* release()
    {
        PyObject* object = _object;
        _object = nullptr;
        return object;
    }
    // Replaces the object, releasing the old one.
    void reset(PyObject* object = nullptr)
    {
        PyObject* old = _object;
        _object = object;
        Py_XDECREF(old);
    }

private:
    PyObject* _object = nullptr;
};

} // namespace QuvPython
