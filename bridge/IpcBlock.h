#pragma once
// The development environment's command block: records written into named
// shared memory, run once per frame.

namespace QuvPython {
// Opens the block of this process; false when it cannot be opened.
bool OpenIpcBlock();
// Runs the pending records through the current dispatcher and empties the block.
void PumpIpcCommands();
// Drops the records written before the script runs.
void ResetIpcBlock();
// Whether the block is open.
bool IpcBlockOpen();
// Closes the block.
void CloseIpcBlock();
} // namespace QuvPython
