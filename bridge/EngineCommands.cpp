// Engine and frame commands: resource paths, quitting, the log, options, the
// graphics start (go()), single update and frame steps, physics joints,
// cluster queries and the extra-argument queue.

#include "bridge/PythonApi.h"

#include "bridge/BridgeEntry.h"
#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/InterpreterHost.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "cluster/PyClusterManager.h"
#include "core/Data.h"
#include "core/Quv.h"
#include "platform/StdStreams.h"
#include "platform/ipc/SharedMutex.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace QuvPython {

namespace {

PyClusterManager& cluster() { return PyClusterManager::instance(); }

bool runsAsClusterClient() { return cluster().role() == PyClusterManager::ROLE_CLIENT; }

PyObject* Cmd_Resource_Set(const QuvCommandRecord& r)
{
    switch (r.param1)
    {
    case 0: quv().Resource_SetOptionString(r.message); break;
    case 1: quv().Resource_SetPathList(r.message); break;
    case 2: quv().Resource_AddPath(r.message); break;
    case 3: quv().Resource_RemovePath(r.message); break;
    case 4: quv().Resource_AddCaptureFile(r.message); break;
    case 5: quv().Resource_AddCaptureFileLoader(r.message); break;
    default: break;
    }
    Py_RETURN_NONE;
}

PyObject* Cmd_Quit(const QuvCommandRecord&)
{
    quv().Quit();
    Py_RETURN_NONE;
}

// All later output of the process goes to the file, after a UTF-8 byte-order mark.
PyObject* redirectOutput(const char* path)
{
    FlushOutput();
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        Py_RETURN_FALSE;
    std::fwrite("\xEF\xBB\xBF", 1, 3, file);
    std::fclose(file);
    if (!quv::platform::redirectStandardStreams(path))
        Py_RETURN_FALSE;
    Py_RETURN_TRUE;
}

PyObject* Cmd_Log_Print(const QuvCommandRecord& r)
{
    if (r.param1 == 0)
    {
        quv().Log_Print(r.message, r.param2);
        FlushOutput();
        Py_RETURN_NONE;
    }
    if (r.param1 == 1)
        return redirectOutput(r.message);
    Py_RETURN_NONE;
}

PyObject* Cmd_Log_SetLevel(const QuvCommandRecord& r)
{
    if (r.param1 != 0)
        Py_RETURN_NONE;
    return PyLong_FromLong(quv().Log_SetLevel(r.param2));
}

// The clients of one machine open their windows one after another. The
// mutex is robust: a client that died holding it does not block the others.
bool initGraphicsInTurn(unsigned mode)
{
    if (!runsAsClusterClient())
        return InitGraphics(mode);
    quv::ipc::SharedMemoryOptions options;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never; // other clients may still use the name
    std::unique_ptr<quv::ipc::SharedMutex> mutex = quv::ipc::SharedMutex::open("QuvaneClusterClientGoMutex", options);
    quv::ipc::SharedMutex::LockResult locked = mutex ? mutex->lock(-1) : quv::ipc::SharedMutex::LockResult::Failed;
    const bool held = locked == quv::ipc::SharedMutex::LockResult::Acquired ||
                      locked == quv::ipc::SharedMutex::LockResult::Recovered;
    const bool initialised = InitGraphics(mode);
    if (held)
        mutex->unlock();
    return initialised;
}

PyObject* Cmd_Go(const QuvCommandRecord& r)
{
    const unsigned mode = static_cast<unsigned>(r.param1);
    if (mode & 0x800)
        quv().Display_SetWindow(static_cast<unsigned long>(static_cast<long>(r.param2)));
    if (!initGraphicsInTurn(mode))
    {
        PyErr_SetString(PyExc_RuntimeError, "Failed to initialize graphics window");
        return nullptr;
    }
    if (mode & 0x800)
        quv().BeginRenderLoop();
    Py_RETURN_TRUE;
}

PyObject* Cmd_Update(const QuvCommandRecord& r)
{
    if (r.param1 == 0 && (quv().GetInitMode() & 0x800))
        FrameStep();
    else if (r.param1 == 1)
        quv().Update(r.param2, r.x);
    Py_RETURN_NONE;
}

PyObject* Cmd_Physics_AddJoint(const QuvCommandRecord& r)
{
    quv::Data data;
    data.setValue<int>("type", toInt(r.x));
    return PyLong_FromLong(quv().Physics_AddJoint(r.param1, r.param2, data));
}

// One (bit, user id) tuple per observer client, in index order: they are
// the only clients with users.
PyObject* observerUserList()
{
    PyObject* list = PyList_New(0);
    const std::uint64_t observers = cluster().observerClientMask();
    for (std::uint64_t mask : cluster().clientMasks())
    {
        if (!(observers & mask))
            continue;
        PyObject* item = Py_BuildValue("(Ki)", static_cast<unsigned long long>(mask), cluster().clientUser(mask));
        if (!list || !item || PyList_Append(list, item) < 0)
        {
            Py_XDECREF(item);
            Py_XDECREF(list);
            return nullptr;
        }
        Py_DECREF(item);
    }
    return list;
}

PyObject* Cmd_Cluster_Query(const QuvCommandRecord& r)
{
    const std::uint64_t mask = static_cast<std::uint32_t>(r.param2);
    switch (r.param1)
    {
    case 0: return PyLong_FromUnsignedLongLong(GetClusterMask());
    case 1: return PyLong_FromUnsignedLongLong(cluster().eventSourceMask());
    case 2: return PyLong_FromUnsignedLongLong(cluster().clientMaskByName(r.message));
    case 3: return StringObject(cluster().clientName(mask).c_str());
    case 4: cluster().flush(); Py_RETURN_NONE;
    case 5: cluster().setBuffering(r.param2 != 0); Py_RETURN_NONE;
    case 6: return BoolObject(cluster().buffering());
    case 8: return PyLong_FromUnsignedLongLong(quv().Cluster_GetIDMask());
    case 9: return PyLong_FromUnsignedLongLong(cluster().observerClientMask());
    case 10: return observerUserList();
    case 11: return PyLong_FromLong(cluster().masterUserId());
    case 12: return PyLong_FromLong(cluster().clientUser(mask));
    default: return PyLong_FromLong(0);
    }
}

PyObject* Cmd_Option_Set(const QuvCommandRecord& r)
{
    quv().Option_Set(r.message, r.param1 == 1 ? nullptr : PendingText().c_str(), true);
    Py_RETURN_NONE;
}

PyObject* Cmd_Frame(const QuvCommandRecord& r)
{
    if (!runsAsClusterClient() || !cluster().frameSynchronised())
        Py_RETURN_NONE;
    if (r.param1 == 0)
    {
        // Two doubles travel in the bytes of x, y and of z, q.
        double stamps[2];
        std::memcpy(stamps, &r.x, sizeof stamps);
        quv().BeginFrame();
        quv().Frame_SetTimeStamp(stamps[0], stamps[1]);
    }
    else if (r.param1 == 1)
        quv().Update();
    Py_RETURN_NONE;
}

} // namespace

void RegisterEngineCommands()
{
    SetCommandHandler(60, &Cmd_Resource_Set);
    SetCommandHandler(63, &Cmd_Quit);
    SetCommandHandler(87, &Cmd_Log_Print);
    SetCommandHandler(98, &Cmd_Log_SetLevel);
    SetCommandHandler(146, &Cmd_Go);
    SetCommandHandler(198, &Cmd_Update);
    SetCommandHandler(300, &Cmd_Physics_AddJoint);
    SetCommandHandler(301, &Cmd_Cluster_Query);
    SetCommandHandler(303, &Cmd_Option_Set);
    SetCommandHandler(325, &Cmd_PushExtraArgs);
    SetCommandHandler(340, &Cmd_Frame);
    SetCommandHandler(393, &Cmd_PushExtraArgs);
}

} // namespace QuvPython
