#include "bridge/PythonApi.h"

#include "bridge/commands/SideRegisters.h"

#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"

#include <deque>

namespace QuvPython {

namespace {

thread_local SideRegisterSet t_registers;
thread_local std::array<float, 16> t_resultBuffer{};
thread_local std::deque<std::unique_ptr<QueuedRecord>> t_extraArgQueue;

// Commands 102 to 105, 130, 165, 168 and 221 only store.
PyObject* Cmd_StoreSideRegister(const QuvCommandRecord& record)
{
    t_registers.store(record);
    Py_RETURN_NONE;
}

} // namespace

std::array<float, 16>& PendingMatrix() { return t_registers.pendingMatrix; }

std::array<float, 16> RecordMatrix4(const QuvCommandRecord& record)
{
    std::array<float, 16> m = t_registers.pendingMatrix;
    m[12] = record.x;
    m[13] = record.y;
    m[14] = record.z;
    m[15] = record.q;
    return m;
}

std::array<float, 16>& ResultBuffer() { return t_resultBuffer; }

float* FreshResultBuffer()
{
    t_resultBuffer.fill(0.0f);
    return t_resultBuffer.data();
}

std::array<float, 3>& ExtraVector() { return t_registers.extraVector; }

std::string& PendingText() { return t_registers.pendingText; }

std::string& ImageGenName() { return t_registers.imageGenName; }

std::string& CustomChildName() { return t_registers.customChildName; }

int& CustomChildParam() { return t_registers.customChildParam; }

std::string& PlaySoundText() { return t_registers.playSoundText; }

std::string& UniformNameText() { return t_registers.uniformName; }

std::array<int, 4>& UniformIntValues() { return t_registers.uniformInts; }

std::array<float, 4>& UniformFloatValues() { return t_registers.uniformFloats; }

std::array<bool, 4>& UniformBoolValues() { return t_registers.uniformBools; }

std::array<float, 3>& AvatarStateParams() { return t_registers.avatarStateParams; }

QuvStencilFunc& StencilRecord() { return t_registers.stencil; }

QuvTextureCombiner& CombinerRecord() { return t_registers.combiner; }

std::array<int, 2>& SeparateAlphaFactors() { return t_registers.separateAlphaFactors; }

std::array<float, 4>& BlendColour() { return t_registers.blendColour; }

bool StoreSideRegisters(const QuvCommandRecord& record) { return t_registers.store(record); }

void PushExtraArgs(const QuvCommandRecord& record) { t_extraArgQueue.push_back(std::make_unique<QueuedRecord>(record)); }

std::unique_ptr<QueuedRecord> PopExtraArgs()
{
    if (t_extraArgQueue.empty())
        return nullptr;
    std::unique_ptr<QueuedRecord> front = std::move(t_extraArgQueue.front());
    t_extraArgQueue.pop_front();
    return front;
}

PyObject* Cmd_PushExtraArgs(const QuvCommandRecord& record)
{
    PushExtraArgs(record);
    Py_RETURN_NONE;
}

void RegisterSideRegisterCommands()
{
    for (int command : {102, 103, 104, 105, 130, 165, 168, 221})
        SetCommandHandler(command, &Cmd_StoreSideRegister);
}

} // namespace QuvPython
