#pragma once
// The script value of a line test or pick: with firstOnly one Intersect
// object (of an empty record when nothing was hit), else a list with one per
// record in order. Intersect objects are None when module quv offers no
// Intersect class; null with the interpreter's error set on failure.

#include "bridge/PythonApi.h"

#include "bridge/PyRef.h"
#include "bridge/ScriptObjects.h"
#include "scene/QuvIntersectInfo.h"

#include <list>

namespace QuvPython {

// A list of one script object per record, in order, each made by `make`;
// None in place of one that could not be made without an error set (the
// script-side lookup missing or raising), null when an error is set.
template <typename Make>
PyObject* HitList(const std::list<QuvIntersectInfo>& hits, Make make)
{
    PyRef list(PyList_New(0));
    for (const QuvIntersectInfo& hit : hits)
    {
        PyRef item(OrNone(make(hit)));
        if (!list || !item || PyList_Append(list.get(), item.get()) < 0)
            return nullptr;
    }
    return list.release();
}

// Intersect objects (None for one the script side could not make).
PyObject* IntersectResults(const std::list<QuvIntersectInfo>& hits, bool firstOnly);
// The nodes of a pick: with firstOnly the node object of the first record
// (of id -1 when nothing was hit), else a list of one per record in order;
// None for a node object the script side could not make.
PyObject* PickedNodes(const std::list<QuvIntersectInfo>& hits, bool firstOnly);

} // namespace QuvPython
