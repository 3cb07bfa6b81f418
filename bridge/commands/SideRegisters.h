#pragma once
// The side registers: values that dedicated commands store before the
// command that reads them, since a command record holds only two ints, four
// floats and one text. No command clears them; a value stays until the next
// store. Each script thread has registers (a SideRegisterSet) and an
// extra-argument queue of its own, so two threads filling the same register
// cannot interleave.

#include "bridge/CommandRecord.h"
#include "bridge/SideRegisterSet.h"

#include <array>
#include <memory>
#include <string>

namespace QuvPython {

// A record copied onto the extra-argument queue with its own copy of the
// message (all messageSize bytes and a terminating zero; null stays null).
struct QueuedRecord
{
    explicit QueuedRecord(const QuvCommandRecord& pushed) : copy(pushed), record(copy.view()) {}
    QueuedRecord(const QueuedRecord&) = delete;
    QueuedRecord& operator=(const QueuedRecord&) = delete;

    const OwnedRecord copy;
    const QuvCommandRecord record; // its message points into the copy
};

// Stores what a fill record carries into the calling thread's registers
// (SideRegisterSet::store); false for a record that fills nothing.
bool StoreSideRegisters(const QuvCommandRecord& record);

// The 4x4 matrix filled row by row by commands 102 to 105 (row-major; zeros at start).
std::array<float, 16>& PendingMatrix();
// The 4x4 matrix of a record: rows 0 to 2 of the pending matrix, then x, y, z, q.
std::array<float, 16> RecordMatrix4(const QuvCommandRecord& record);
// The 16 floats that getters fill before their handler turns the first n into
// a list (zeros at start).
std::array<float, 16>& ResultBuffer();
// The result buffer zeroed: a getter takes it right before its member call,
// so a member that writes nothing gives zeros, never an earlier query's values.
float* FreshResultBuffer();
// The point stored by command 130 (zeros at start).
std::array<float, 3>& ExtraVector();
// The second text stored by command 221 (empty at start).
std::string& PendingText();
// The image generator's name stored by command 165, whole (empty at start).
std::string& ImageGenName();
// The custom node's name and parameter stored by command 168, the name whole
// (empty and 0 at start).
std::string& CustomChildName();
int& CustomChildParam();

// The second text of command 9, stored with q 1 and read with q 0 (empty at start).
std::string& PlaySoundText();
// The uniform name and the four int, float and bool values that command 265
// stores with selectors 1, 3 and 5 and reads with 2, 4 and 6 (empty and zeros at start).
std::string& UniformNameText();
std::array<int, 4>& UniformIntValues();
std::array<float, 4>& UniformFloatValues();
std::array<bool, 4>& UniformBoolValues();
// The three floats command 84 stores with q 0 and hands to the avatar with q 1
// (1.0, 0.0, -1.0 at start).
std::array<float, 3>& AvatarStateParams();

// The stencil test that command 42 fills and applies (always, 0, all bits,
// keep, keep, keep, all bits at start).
QuvStencilFunc& StencilRecord();
// The texture combiner that command 302 fills and applies (all zero at start).
QuvTextureCombiner& CombinerRecord();
// The separate alpha blend factors of command 354 (-1, -1 at start: none).
std::array<int, 2>& SeparateAlphaFactors();
// The blend colour of command 354 (zeros at start).
std::array<float, 4>& BlendColour();

// Appends a copy of the record to the calling thread's extra-argument queue.
void PushExtraArgs(const QuvCommandRecord& record);
// The oldest queued record, or null when the queue is empty.
std::unique_ptr<QueuedRecord> PopExtraArgs();
// Commands 325 and 393: pushes the record; returns None.
PyObject* Cmd_PushExtraArgs(const QuvCommandRecord& record);

} // namespace QuvPython
