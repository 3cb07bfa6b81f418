#include "bridge/ExtensionData.h"

#include "bridge/PythonApi.h"
#include "core/Data.h"

namespace QuvPython {

void FillExtensionData(quv::Data& data, const QuvCommandRecord& record)
{
    data.insertValue("command", int(record.param2));
    data.insertValue("message", record.message);
    data.insertValue("message_size", int(record.messageSize));
    data.insertValue("x", record.x);
    data.insertValue("y", record.y);
    data.insertValue("z", record.z);
    data.insertValue("w", record.q);
}

PyObject* ReturnValueOf(quv::Data& data)
{
    PyObject* const* value = data.getValue<PyObject*>("PythonReturnValue");
    PyObject* object = value ? *value : nullptr;
    data.eraseValue("PythonReturnValue");
    if (!object)
        Py_RETURN_NONE;
    return object;
}

} // namespace QuvPython
