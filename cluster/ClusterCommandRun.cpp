#include "bridge/PythonApi.h"

#include "cluster/ClusterCommandRun.h"

#include "bridge/CommandTable.h"

void runClusterCommand(const QuvCommandRecord& record)
{
    PyObject* result = QuvPython::CurrentDispatcher()(record);
    if (result)
    {
        Py_DECREF(result);
        return;
    }
    if (PyErr_Occurred())
    {
        if (PyErr_ExceptionMatches(PyExc_SystemExit))
            PyErr_Clear();
        else
            PyErr_Print();
    }
}
