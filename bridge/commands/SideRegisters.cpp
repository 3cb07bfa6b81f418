#include "bridge/PythonApi.h"

#include "bridge/commands/SideRegisters.h"

#include "bridge/CommandTable.h"
#include "bridge/commands/CommandFamilies.h"
#include "scene/QuvNode.h"

#include <deque>

namespace QuvPython {

namespace {

thread_local std::array<float, 16> t_pendingMatrix{};
thread_local std::array<float, 16> t_resultBuffer{};
thread_local std::array<float, 3> t_extraVector{};
thread_local std::string t_pendingText;
thread_local std::string t_imageGenName;
thread_local std::string t_customChildName;
thread_local int t_customChildParam = 0;
thread_local std::string t_playSoundText;
thread_local std::string t_uniformNameText;
thread_local std::array<int, 4> t_uniformInts{};
thread_local std::array<float, 4> t_uniformFloats{};
thread_local std::array<bool, 4> t_uniformBools{};
thread_local std::array<float, 3> t_avatarStateParams{1.0f, 0.0f, -1.0f};
// GL_ALWAYS, reference 0, all bits, GL_KEEP for the three operations, all bits.
thread_local QuvStencilFunc t_stencil{0x207, 0, -1, 0x1E00, 0x1E00, 0x1E00, -1};
thread_local QuvTextureCombiner t_combiner{};
thread_local std::array<int, 2> t_separateAlpha{-1, -1};
thread_local std::array<float, 4> t_blendColour{};
thread_local std::deque<std::unique_ptr<QueuedRecord>> t_extraArgQueue;

// One handler per row: the command table holds plain function pointers, so the
// row cannot travel in the record.
template <int Row>
PyObject* Cmd_SetMatrixRow(const QuvCommandRecord& record)
{
    float* target = t_pendingMatrix.data() + Row * 4;
    target[0] = record.x;
    target[1] = record.y;
    target[2] = record.z;
    target[3] = record.q;
    Py_RETURN_NONE;
}

PyObject* Cmd_SetExtraVector(const QuvCommandRecord& record)
{
    t_extraVector = {record.x, record.y, record.z};
    Py_RETURN_NONE;
}

PyObject* Cmd_SetTextParameter(const QuvCommandRecord& record)
{
    if (record.message)
        t_pendingText.assign(record.message, record.messageSize > 0 ? record.messageSize : 0);
    Py_RETURN_NONE;
}

std::string messageText(const QuvCommandRecord& record)
{
    if (!record.message || record.messageSize <= 0)
        return std::string();
    return std::string(record.message, static_cast<std::size_t>(record.messageSize));
}

PyObject* Cmd_SetImageGenName(const QuvCommandRecord& record)
{
    t_imageGenName = messageText(record);
    Py_RETURN_NONE;
}

PyObject* Cmd_SetCustomChildName(const QuvCommandRecord& record)
{
    t_customChildName = messageText(record);
    t_customChildParam = record.param1;
    Py_RETURN_NONE;
}

} // namespace

std::array<float, 16>& PendingMatrix() { return t_pendingMatrix; }

std::array<float, 16> RecordMatrix4(const QuvCommandRecord& record)
{
    std::array<float, 16> m = t_pendingMatrix;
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

std::array<float, 3>& ExtraVector() { return t_extraVector; }

std::string& PendingText() { return t_pendingText; }

std::string& ImageGenName() { return t_imageGenName; }

std::string& CustomChildName() { return t_customChildName; }

int& CustomChildParam() { return t_customChildParam; }

std::string& PlaySoundText() { return t_playSoundText; }

std::string& UniformNameText() { return t_uniformNameText; }

std::array<int, 4>& UniformIntValues() { return t_uniformInts; }

std::array<float, 4>& UniformFloatValues() { return t_uniformFloats; }

std::array<bool, 4>& UniformBoolValues() { return t_uniformBools; }

std::array<float, 3>& AvatarStateParams() { return t_avatarStateParams; }

QuvStencilFunc& StencilRecord() { return t_stencil; }

QuvTextureCombiner& CombinerRecord() { return t_combiner; }

std::array<int, 2>& SeparateAlphaFactors() { return t_separateAlpha; }

std::array<float, 4>& BlendColour() { return t_blendColour; }

void PushExtraArgs(const QuvCommandRecord& record)
{
    auto queued = std::make_unique<QueuedRecord>();
    queued->record = record;
    if (record.message)
    {
        // The whole message, zero bytes inside included: handlers read
        // messageSize bytes, and the terminating zero they expect is added.
        queued->messageCopy.assign(record.message, record.messageSize > 0 ? record.messageSize : 0);
        queued->record.message = queued->messageCopy.c_str();
        queued->record.messageSize = static_cast<std::int32_t>(queued->messageCopy.size());
    }
    t_extraArgQueue.push_back(std::move(queued));
}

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
    SetCommandHandler(102, &Cmd_SetMatrixRow<0>);
    SetCommandHandler(103, &Cmd_SetMatrixRow<1>);
    SetCommandHandler(104, &Cmd_SetMatrixRow<2>);
    SetCommandHandler(105, &Cmd_SetMatrixRow<3>);
    SetCommandHandler(130, &Cmd_SetExtraVector);
    SetCommandHandler(165, &Cmd_SetImageGenName);
    SetCommandHandler(168, &Cmd_SetCustomChildName);
    SetCommandHandler(221, &Cmd_SetTextParameter);
}

} // namespace QuvPython
