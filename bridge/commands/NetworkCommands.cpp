// Mailbox and network commands: open, use and close mailboxes and network
// connections; what arrives comes back as MAIL_EVENT and NETWORK_EVENT.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"
#include "core/Quv.h"

namespace QuvPython {

namespace {

PyObject* Cmd_AddMailbox(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddMailbox(r.message)); }

PyObject* Cmd_Mail_Send(const QuvCommandRecord& r)
{
    quv().Mail_Send(r.param1, r.message);
    Py_RETURN_NONE;
}

PyObject* Cmd_Network_SetPort(const QuvCommandRecord& r)
{
    quv().Network_SetPort(r.param1, r.param2);
    Py_RETURN_NONE;
}

PyObject* Cmd_Network_ListenPort(const QuvCommandRecord& r)
{
    quv().Network_ListenPort(r.param1, r.param2 != 0);
    Py_RETURN_NONE;
}

PyObject* Cmd_AddNetwork(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddNetwork(r.message, r.param1 != 0));
}

// The message's bytes as they are, zero bytes included.
PyObject* Cmd_Network_Send(const QuvCommandRecord& r)
{
    quv().Network_Send(r.param1, r.message, static_cast<unsigned>(r.messageSize));
    Py_RETURN_NONE;
}

PyObject* Cmd_RemoveConnection(const QuvCommandRecord& r)
{
    if (r.param2 != 0)
        quv().Mail_Remove(r.param1);
    else
        quv().Network_Remove(r.param1);
    Py_RETURN_NONE;
}

} // namespace

void RegisterNetworkCommands()
{
    SetCommandHandler(25, &Cmd_AddMailbox);
    SetCommandHandler(61, &Cmd_Mail_Send);
    SetCommandHandler(322, &Cmd_Network_SetPort);
    SetCommandHandler(323, &Cmd_Network_ListenPort);
    SetCommandHandler(327, &Cmd_AddNetwork);
    SetCommandHandler(328, &Cmd_Network_Send);
    SetCommandHandler(345, &Cmd_RemoveConnection);
}

} // namespace QuvPython
