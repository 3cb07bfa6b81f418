// Resource-context, user-data and time-pause commands: contexts collect the
// objects made while they are current so that removing one removes them all;
// a user keeps data blocks by key; named requesters pause frame time.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

PyObject* Cmd_Frame_SetTimePaused(const QuvCommandRecord& r)
{
    quv().Frame_SetTimePaused(r.param1, r.message);
    return none();
}

PyObject* Cmd_AddResourceContext(const QuvCommandRecord&) { return PyLong_FromLong(quv().AddResourceContext()); }

PyObject* Cmd_ResourceContext_Set(const QuvCommandRecord& r)
{
    Quv& engine = quv();
    switch (r.param1)
    {
    case 1: return BoolObject(engine.ResourceContext_Remove(r.param2));
    case 2: engine.ResourceContext_Push(r.param2); break;
    case 3: engine.ResourceContext_Pop(); break;
    case 4: engine.ResourceContext_SetEnabled(r.param2, toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_ResourceContext_Get(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 1: return PyLong_FromLong(quv().ResourceContext_GetCurrent());
    case 2: return BoolObject(quv().ResourceContext_GetEnabled(r.param2));
    default: return none();
    }
}

// The key is the text of command 221; the data is the message's bytes, zero
// bytes included.
PyObject* Cmd_User_SetData(const QuvCommandRecord& r)
{
    if (r.param1 == 1)
    {
        const unsigned size = r.message && r.messageSize > 0 ? static_cast<unsigned>(r.messageSize) : 0u;
        quv().User_SetData(r.param2, PendingText().c_str(), reinterpret_cast<const unsigned char*>(r.message), size);
    }
    return none();
}

PyObject* Cmd_User_GetData(const QuvCommandRecord& r)
{
    if (r.param1 != 1)
        return none();
    unsigned size = 0;
    const unsigned char* data = quv().User_GetData(r.param2, r.message, size);
    if (!data)
        size = 0;
    return PyBytes_FromStringAndSize(reinterpret_cast<const char*>(data), static_cast<Py_ssize_t>(size));
}

} // namespace

void RegisterContextCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {266, &Cmd_Frame_SetTimePaused},
        {293, &Cmd_AddResourceContext},
        {390, &Cmd_ResourceContext_Set},
        {391, &Cmd_ResourceContext_Get},
        {402, &Cmd_User_SetData},
        {403, &Cmd_User_GetData},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
