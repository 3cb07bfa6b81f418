#pragma once
// SideRegisterSet: the side registers of one script thread, the values that
// fill commands store for a later command that reads them, since a command
// record holds only two ints, four floats and one text. Beside the store that
// the fill commands run, it knows which commands read which registers and can
// write the fill records that bring another set to its values; the cluster
// master sends those to a client that runs every record on one thread.

#include "bridge/CommandRecord.h"
#include "scene/QuvNode.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QuvPython {

// A command record with its own copy of the message (all messageSize bytes);
// a record without a message has none.
class OwnedRecord
{
public:
    explicit OwnedRecord(const QuvCommandRecord& record);
    // The record, its message pointing at the copy (followed by a zero byte),
    // valid while this object lives unchanged.
    QuvCommandRecord view() const;
    bool operator==(const OwnedRecord& other) const;

private:
    QuvCommandRecord _record;
    std::string _message;
    bool _hasMessage;
};

// Registers grouped as the fill commands store them.
enum SideRegisterGroup : unsigned
{
    PENDING_MATRIX = 1u << 0,   // 102 to 105, a row each
    PENDING_TEXT = 1u << 1,     // 221
    IMAGE_GEN_NAME = 1u << 2,   // 165
    CUSTOM_CHILD = 1u << 3,     // 168: the name and the parameter
    UNIFORM_VALUES = 1u << 4,   // 265 selectors 1, 3 and 5: the name and one set of values each
    AVATAR_STATE = 1u << 5,     // 84 with int(q) 0
    STENCIL = 1u << 6,          // 42 selectors 1 and 2
    TEXTURE_COMBINER = 1u << 7, // 302 selectors 0 to 3
    BLEND = 1u << 8,            // 354 selectors 4 (separate alpha factors) and 6 (blend colour)
};

struct SideRegisterSet
{
    std::array<float, 16> pendingMatrix{}; // row-major
    std::array<float, 3> extraVector{};    // 130
    std::string pendingText;
    std::string imageGenName;
    std::string customChildName;
    int customChildParam = 0;
    std::string playSoundText; // 9 with int(q) 1
    std::string uniformName;
    std::array<int, 4> uniformInts{};
    std::array<float, 4> uniformFloats{};
    std::array<bool, 4> uniformBools{};
    std::array<float, 3> avatarStateParams{1.0f, 0.0f, -1.0f};
    // GL_ALWAYS, reference 0, all bits, GL_KEEP for the three operations, all bits.
    QuvStencilFunc stencil{0x207, 0, -1, 0x1E00, 0x1E00, 0x1E00, -1};
    QuvTextureCombiner combiner{};
    std::array<int, 2> separateAlphaFactors{-1, -1};
    std::array<float, 4> blendColour{};

    // Stores what the record fills, as its command does; false for a record
    // that fills nothing (another command, or a selector that reads or calls).
    bool store(const QuvCommandRecord& record);
    // The fill records that, stored into `have` in order, make it hold this
    // set's values in the groups; none where they agree already (floats
    // compared bit for bit).
    std::vector<OwnedRecord> fillsFor(const SideRegisterSet& have, unsigned groups) const;
};

// The groups a command reads (whatever its selector); 0 for one that reads
// none. The extra vector and the text of command 9 are left out: their
// fills never leave the thread that sent them.
unsigned SideRegistersReadBy(int command);

// Whether the command takes the oldest record of the extra-argument queue.
bool TakesQueuedRecord(int command);

} // namespace QuvPython
