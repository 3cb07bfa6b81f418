// Event, hotspot, mailbox and network commands: event names and ids, the
// marks of the event being delivered, screen hotspots, and mailboxes and
// network connections, whose arrivals come back as MAIL_EVENT and
// NETWORK_EVENT.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/HotspotText.h"
#include "bridge/events/PyEventCallback.h"
#include "core/Quv.h"

#include <charconv>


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

PyObject* Cmd_Hotspot_Add(const QuvCommandRecord& r)
{
    const std::array<float, 6> v = HotspotValues(r.message);
    quv().Hotspot_Add(r.param1, r.param2, toInt(r.x), v[0], v[1], v[2], v[3], v[4], v[5]);
    Py_RETURN_NONE;
}

PyObject* Cmd_Hotspot_Remove(const QuvCommandRecord& r)
{
    quv().Hotspot_Remove(r.param1);
    Py_RETURN_NONE;
}

PyObject* Cmd_Event_GetID(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 0: return PyLong_FromLong(quv().Event_GetID(r.message));
    case 1: return PyLong_FromUnsignedLong(quv().Event_GetRegistered(r.param2));
    case 2: return PyLong_FromLong(PyEventCallback::currentEventId());
    case 3:
        if (const char* name = quv().Event_GetName(r.param2))
            return StringObject(name);
        break;
    case 4: PyEventCallback::setCurrentEventMarks(r.param2); break;
    default: break;
    }
    Py_RETURN_NONE;
}

} // namespace

namespace {

// The white space a scanf format's blank skips, in the C locale.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

std::array<float, 6> HotspotValues(const char* text)
{
    std::array<float, 6> values{};
    if (!text || *text != '(')
        return values;
    const char* at = text + 1;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
        {
            if (*at != ',')
                break;
            ++at;
        }
        while (isBlank(*at))
            ++at;
        if (at[0] == '+' && at[1] != '-')
            ++at;
        const char* end = at;
        while (*end)
            ++end;
        float value = 0.0f;
        const std::from_chars_result parsed = std::from_chars(at, end, value);
        if (parsed.ec != std::errc())
            break;
        values[i] = value;
        at = parsed.ptr;
    }
    return values;
}

void RegisterNetworkCommands()
{
    SetCommandHandler(25, &Cmd_AddMailbox);
    SetCommandHandler(61, &Cmd_Mail_Send);
    SetCommandHandler(143, &Cmd_Hotspot_Add);
    SetCommandHandler(144, &Cmd_Hotspot_Remove);
    SetCommandHandler(322, &Cmd_Network_SetPort);
    SetCommandHandler(323, &Cmd_Network_ListenPort);
    SetCommandHandler(327, &Cmd_AddNetwork);
    SetCommandHandler(328, &Cmd_Network_Send);
    SetCommandHandler(329, &Cmd_Event_GetID);
    SetCommandHandler(345, &Cmd_RemoveConnection);
}

} // namespace QuvPython
