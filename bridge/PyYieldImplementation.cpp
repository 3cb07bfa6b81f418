#include "bridge/PythonApi.h"

#include "bridge/PyYieldImplementation.h"

#include <vector>

namespace {

// Each thread's saved thread states, null where a bracket released nothing.
thread_local std::vector<PyThreadState*> t_saved;

} // namespace

void PyYieldImplementation::beginYield()
{
    PyThreadState* saved = nullptr;
    // PyGILState_Check is true only when this thread's own state holds the
    // lock: never on a thread that has not run script code.
    if (PyGILState_Check())
        saved = PyEval_SaveThread();
    t_saved.push_back(saved);
}

void PyYieldImplementation::endYield()
{
    if (t_saved.empty())
        return;
    PyThreadState* saved = t_saved.back();
    t_saved.pop_back();
    if (saved)
        PyEval_RestoreThread(saved);
}

int PyYieldImplementation::depth() { return static_cast<int>(t_saved.size()); }
