#pragma once
// The common shapes of a query's result. Each returns null with the
// interpreter's error set when the script value cannot be made.

#include "bridge/PythonApi.h"

#include "bridge/ScriptObjects.h"
#include "bridge/commands/SideRegisters.h"

#include <list>
#include <string>

namespace QuvPython {

// The member fills the zeroed result buffer; its first `count` floats as a list.
template <class Fill>
PyObject* ResultBufferList(int count, Fill&& fill)
{
    float* out = FreshResultBuffer();
    fill(out);
    return FloatList(out, count);
}

// The member fills a list of ids; the script gets them in list order.
template <class Fill>
PyObject* IdsOf(Fill&& fill)
{
    std::list<int> ids;
    fill(ids);
    return IdList(ids);
}

// The member fills a list of texts; the script gets them in list order.
template <class Fill>
PyObject* TextsOf(Fill&& fill)
{
    std::list<std::string> texts;
    fill(texts);
    return StringList(texts);
}

} // namespace QuvPython
