#pragma once
// Runs one command record through the bridge's current dispatcher (on a
// master the forwarding one, so the clients of the script's cluster mask
// repeat it). A script error is printed; a SystemExit raised by the command
// is dropped, since the record did not come from script code.

#include "bridge/CommandRecord.h"

void runClusterCommand(const QuvCommandRecord& record);
