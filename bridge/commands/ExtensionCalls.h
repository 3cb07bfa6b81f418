#pragma once
// What the commands that hand a quv::Data record to an extension or a
// physics engine share: the record built from the oldest record queued by
// command 325, the id answer that drops a script object the callee left, and
// the handlers of the rows that pass param1 and a record of their own fields.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandRecord.h"
#include "bridge/ExtensionData.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Data.h"
#include "core/Quv.h"

#include <memory>

namespace QuvPython {

// The data record of the oldest queued record; empty when the queue is.
// The data record points into the queued record's message, so it is
// declared after it and goes first.
struct QueuedExtensionData
{
    QueuedExtensionData() : queued(PopExtraArgs())
    {
        if (queued)
            FillExtensionData(data, queued->record);
    }
    // False when the queue was empty.
    explicit operator bool() const { return queued != nullptr; }

    std::unique_ptr<QueuedRecord> queued;
    quv::Data data;
};

// The new id a member answered; a script object the callee left in the
// record is released, once.
inline PyObject* IdAfterCall(int id, quv::Data& data)
{
    Py_DECREF(ReturnValueOf(data));
    return PyLong_FromLong(id);
}

// The member (param1, data of the record's fields); answers what the callee
// left under "PythonReturnValue", else None.
template <void (Quv::*Member)(int, quv::Data&)>
PyObject* Cmd_CallWithData(const QuvCommandRecord& r)
{
    quv::Data data;
    FillExtensionData(data, r);
    (quv().*Member)(r.param1, data);
    return ReturnValueOf(data);
}

// The member (param1, data of the record's fields) that makes something and
// answers its id.
template <int (Quv::*Member)(int, quv::Data&)>
PyObject* Cmd_AddWithData(const QuvCommandRecord& r)
{
    quv::Data data;
    FillExtensionData(data, r);
    const int id = (quv().*Member)(r.param1, data);
    return IdAfterCall(id, data);
}

} // namespace QuvPython
