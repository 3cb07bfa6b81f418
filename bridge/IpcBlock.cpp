#include "bridge/IpcBlock.h"

#include "bridge/CommandTable.h"
#include "bridge/InterpreterHost.h"
#include "bridge/PyRef.h"
#include "bridge/QuvIpcBlock.h"
#include "platform/Thread.h"

namespace QuvPython {

namespace {

QuvIpcBlock g_block;

} // namespace

bool OpenIpcBlock() { return g_block.open(quv::platform::currentProcessId()) != QuvIpcBlock::OPEN_FAILED; }

void PumpIpcCommands()
{
    if (!g_block.isOpen())
        return;
    g_block.pump([](const QuvCommandRecord& record) {
        // Each record goes the way a script's own _ipcSend goes.
        PyRef result(CurrentDispatcher()(record));
        if (!result)
            PrintError();
    });
}

void ResetIpcBlock() { g_block.reset(); }

bool IpcBlockOpen() { return g_block.isOpen(); }

void CloseIpcBlock() { g_block.close(); }

} // namespace QuvPython
