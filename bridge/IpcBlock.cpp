#include "bridge/IpcBlock.h"

namespace QuvPython {
// Stand-in: the command block is not built yet, so it never opens.
bool OpenIpcBlock() { return false; }
void PumpIpcCommands() {}
void ResetIpcBlock() {}
bool IpcBlockOpen() { return false; }
void CloseIpcBlock() {}
} // namespace QuvPython
