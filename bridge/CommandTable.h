#pragma once
// The script command table: 406 handlers indexed by command number, their
// cluster flags, and the two dispatchers that every producer of command
// records (_ipcSend, the development environment's block, a cluster client's
// replay) calls through.
//
// Each command family registers its handlers from its own file in
// bridge/commands/ (see bridge/commands/CommandFamilies.h); a slot whose
// family is not built raises NotImplementedError "command N is not built yet".

#include "bridge/BridgeState.h"
#include "bridge/CommandRecord.h"

#include <cstdint>

namespace QuvPython {

constexpr int CommandCount = 406;

// Cluster flag bits of a command.
enum ClusterFlags : unsigned
{
    CLUSTER_LOCAL = 1,  // never forwarded to the clients
    CLUSTER_MASTER = 2, // also runs on the master when the mask leaves the master out
    CLUSTER_FLUSH = 4,  // the forward buffer is sent right after this record
};

// Fills every slot (families first, the rest "not built yet") and the flags.
void BuildCommandTable();
// Puts the handler in the slot; a number outside 0..405 is ignored.
void SetCommandHandler(int command, CommandHandler handler);
// The slot's handler; null outside 0..405.
CommandHandler GetCommandHandler(int command);
// Whether a family has registered a handler for the number.
bool IsCommandBuilt(int command);
// The slot's cluster flags; 0 outside 0..405.
unsigned GetClusterFlags(int command);

// Runs the record's handler; ValueError "Invalid command ID" outside 0..405.
PyObject* DispatchCommand(const QuvCommandRecord& record);
// A cluster master's dispatcher: forwards by flags and mask (through the
// master's forwarder, which keeps the clients' side registers in step with
// the sending thread's), then runs the handler here when the mask holds the
// master or the command has the master flag, else returns None.
PyObject* DispatchClusterCommand(const QuvCommandRecord& record);
// The dispatcher every producer calls; the plain one unless set.
Dispatcher CurrentDispatcher();
void SetDispatcher(Dispatcher dispatcher);

// The default handler: ValueError "Invalid command ID"; returns null.
PyObject* RaiseInvalidCommand(const QuvCommandRecord& record);
// The handler of a slot whose family is not built: NotImplementedError.
PyObject* RaiseNotBuilt(const QuvCommandRecord& record);

// The bridge's cluster mask (all bits set at start; bit 0 the master itself).
std::uint64_t GetClusterMask();
void SetClusterMask(std::uint64_t mask);

} // namespace QuvPython
