#include "bridge/PythonApi.h"

#include "bridge/CommandTable.h"

#include "bridge/ClusterForwarding.h"
#include "bridge/commands/CommandFamilies.h"
#include "cluster/PyClusterManager.h"
#include "cluster/QuvClusterMaster.h"

#include <array>
#include <initializer_list>

namespace QuvPython {

namespace {

std::array<CommandHandler, CommandCount> g_handlers{};
std::array<bool, CommandCount> g_built{};
std::array<unsigned, CommandCount> g_flags{};
Dispatcher g_dispatcher = &DispatchCommand;
std::uint64_t g_clusterMask = ~std::uint64_t(0);

bool inRange(int command) { return command >= 0 && command < CommandCount; }

void setFlags(unsigned value, std::initializer_list<int> commands)
{
    for (int command : commands)
        g_flags[command] = value;
}

void buildClusterFlags()
{
    g_flags.fill(0);
    setFlags(CLUSTER_LOCAL,
             {1,   9,   10,  15,  25,  27,  59,  61,  62,  67,  68,  70,  75,  76,  77,  79,  80,  87,  88,  89,
              90,  93,  94,  99,  109, 112, 117, 122, 123, 124, 125, 128, 129, 130, 131, 132, 134, 138, 140, 141,
              143, 144, 152, 155, 160, 171, 176, 177, 204, 205, 206, 207, 208, 210, 214, 215, 216, 217, 219, 220,
              222, 223, 225, 226, 227, 229, 236, 237, 238, 239, 240, 243, 244, 245, 246, 247, 248, 249, 250, 251,
              252, 253, 254, 255, 257, 258, 262, 263, 266, 267, 270, 271, 272, 273, 279, 280, 288, 289, 295, 297,
              299, 300, 308, 314, 317, 318, 320, 322, 323, 327, 328, 329, 330, 331, 332, 334, 338, 340, 352, 353,
              355, 356, 357, 368, 369, 371, 372, 376, 378, 388, 391, 393, 395, 396, 397, 400, 402, 403, 404});
    setFlags(CLUSTER_MASTER, {63});
    setFlags(CLUSTER_LOCAL | CLUSTER_MASTER, {209, 301, 349, 350, 351});
    setFlags(CLUSTER_FLUSH, {0, 20, 21, 23, 26, 146, 151, 173, 269, 383, 384});
}

} // namespace

void BuildCommandTable()
{
    g_handlers.fill(&RaiseNotBuilt);
    g_built.fill(false);
    RegisterEngineCommands();
    RegisterNodeCommands();
    RegisterSideRegisterCommands();
    RegisterOtherCommands();
    RegisterEventBridgeCommands();
    RegisterNetworkCommands();
    RegisterTextGeometryCommands();
    RegisterWindowCommands();
    RegisterViewCommands();
    RegisterSceneCommands();
    RegisterContextCommands();
    RegisterNodeQueryCommand();
    RegisterViewQueryCommand();
    RegisterGuiCommands();
    RegisterDisplayCommands();
    RegisterPluginCommands();
    RegisterRenderStateCommands();
    RegisterLightCommands();
    RegisterLinkCommands();
    RegisterPhysicsCommands();
    RegisterTextureCommands();
    RegisterEffectCommands();
    RegisterPathCommands();
    RegisterAvatarCommands();
    RegisterParticleCommands();
    RegisterMediaCommands();
    RegisterSoundCommands();
    buildClusterFlags();
}

void SetCommandHandler(int command, CommandHandler handler)
{
    if (!inRange(command) || !handler)
        return;
    g_handlers[command] = handler;
    g_built[command] = true;
}

CommandHandler GetCommandHandler(int command) { return inRange(command) ? g_handlers[command] : nullptr; }

bool IsCommandBuilt(int command) { return inRange(command) && g_built[command]; }

unsigned GetClusterFlags(int command) { return inRange(command) ? g_flags[command] : 0; }

PyObject* DispatchCommand(const QuvCommandRecord& record)
{
    if (!inRange(record.command) || !g_handlers[record.command])
        return RaiseInvalidCommand(record);
    return g_handlers[record.command](record);
}

PyObject* DispatchClusterCommand(const QuvCommandRecord& record)
{
    if (!inRange(record.command) || !g_handlers[record.command])
        return RaiseInvalidCommand(record);
    const unsigned flags = g_flags[record.command];
    if (!(flags & CLUSTER_LOCAL) && g_clusterMask > 1)
        if (QuvClusterMaster* master = PyClusterManager::instance().master())
            ForwardScriptCommand(*master, record, g_clusterMask, (flags & CLUSTER_FLUSH) != 0);
    if ((g_clusterMask & 1) || (flags & CLUSTER_MASTER))
        return g_handlers[record.command](record);
    Py_RETURN_NONE;
}

Dispatcher CurrentDispatcher() { return g_dispatcher; }

void SetDispatcher(Dispatcher dispatcher) { g_dispatcher = dispatcher ? dispatcher : &DispatchCommand; }

PyObject* RaiseInvalidCommand(const QuvCommandRecord&)
{
    PyErr_SetString(PyExc_ValueError, "Invalid command ID");
    return nullptr;
}

PyObject* RaiseNotBuilt(const QuvCommandRecord& record)
{
    PyErr_Format(PyExc_NotImplementedError, "command %d is not built yet", static_cast<int>(record.command));
    return nullptr;
}

std::uint64_t GetClusterMask() { return g_clusterMask; }

void SetClusterMask(std::uint64_t mask) { g_clusterMask = mask; }

} // namespace QuvPython
