/* _ipcsend_floor.send(command, param1, param2, message, x, y, z, q): the
 * least a C function can do with _ipcSend's eight arguments. It takes them as
 * a vector (no tuple), reads three ints, the message's bytes (str as UTF-8,
 * bytes as they are) and four floats, and returns None. bridge_ipcsend.py
 * measures _ipcSend against it: the rate of a do-nothing command cannot rise
 * above this one's. */

#define PY_SSIZE_T_CLEAN
#include <Python.h>

static PyObject* send(PyObject* self, PyObject* const* args, Py_ssize_t count)
{
    (void)self;
    if (count != 8)
    {
        PyErr_SetString(PyExc_TypeError, "Function only accepts 8 arguments");
        return NULL;
    }
    for (int i = 0; i < 3; ++i)
        if (PyLong_AsLong(args[i]) == -1 && PyErr_Occurred())
            return NULL;
    Py_ssize_t size = 0;
    if (PyUnicode_Check(args[3]))
    {
        if (!PyUnicode_AsUTF8AndSize(args[3], &size))
            return NULL;
    }
    else if (!PyBytes_Check(args[3]))
    {
        PyErr_SetString(PyExc_TypeError, "message must be a string");
        return NULL;
    }
    for (int i = 4; i < 8; ++i)
        if (PyFloat_AsDouble(args[i]) == -1.0 && PyErr_Occurred())
            return NULL;
    Py_RETURN_NONE;
}

static PyMethodDef methods[] = {{"send", (PyCFunction)(void (*)(void))send, METH_FASTCALL, NULL},
                                {NULL, NULL, 0, NULL}};

static struct PyModuleDef module = {PyModuleDef_HEAD_INIT, "_ipcsend_floor", NULL, -1, methods,
                                    NULL, NULL, NULL, NULL};

PyMODINIT_FUNC PyInit__ipcsend_floor(void) { return PyModule_Create(&module); }
