#pragma once
// The script value of a line test or pick: with firstOnly one Intersect
// object (of an empty record when nothing was hit), else a list with one per
// record in order. Intersect objects are None when module quv offers no
// Intersect class; null with the interpreter's error set on failure.

#include "bridge/PythonApi.h"
#include "scene/QuvIntersectInfo.h"

#include <list>

namespace QuvPython {

PyObject* IntersectResults(const std::list<QuvIntersectInfo>& hits, bool firstOnly);
// The nodes of a pick: with firstOnly the node object of the first record
// (of id -1 when nothing was hit), else a list of one per record in order.
PyObject* PickedNodes(const std::list<QuvIntersectInfo>& hits, bool firstOnly);

} // namespace QuvPython
