#include "bridge/SideRegisterSet.h"

#include <cstring>

namespace QuvPython {

namespace {

template <typename T>
bool sameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string messageText(const QuvCommandRecord& record)
{
    if (!record.message || record.messageSize <= 0)
        return std::string();
    return std::string(record.message, static_cast<std::size_t>(record.messageSize));
}

// Builds the fill records of one set, in the order they must be stored.
class Fills
{
public:
    explicit Fills(std::vector<OwnedRecord>& out) : _out(out) {}

    void add(int command, int param1, int param2, std::array<float, 4> xyzq, const std::string* text = nullptr)
    {
        QuvCommandRecord record;
        record.command = command;
        record.param1 = param1;
        record.param2 = param2;
        record.x = xyzq[0];
        record.y = xyzq[1];
        record.z = xyzq[2];
        record.q = xyzq[3];
        record.message = text ? text->c_str() : "";
        record.messageSize = text ? static_cast<std::int32_t>(text->size()) : 0;
        _out.emplace_back(record);
    }

private:
    std::vector<OwnedRecord>& _out;
};

// Ints and bools travel as the floats that int(x) and x != 0 read back.
float asFloat(int value) { return static_cast<float>(value); }
float asFloat(bool value) { return value ? 1.0f : 0.0f; }

template <typename T>
std::array<float, 4> floatsOf(const std::array<T, 4>& values)
{
    return {asFloat(values[0]), asFloat(values[1]), asFloat(values[2]), asFloat(values[3])};
}

std::array<float, 4> tripleAnd(const int* triple, float last)
{
    return {asFloat(triple[0]), asFloat(triple[1]), asFloat(triple[2]), last};
}

void matrixFills(const SideRegisterSet& want, const SideRegisterSet& have, Fills& fills)
{
    for (int row = 0; row < 4; ++row)
    {
        const float* w = want.pendingMatrix.data() + row * 4;
        if (std::memcmp(w, have.pendingMatrix.data() + row * 4, 4 * sizeof(float)) != 0)
            fills.add(102 + row, 0, 0, {w[0], w[1], w[2], w[3]});
    }
}

// Each of the selectors 1, 3 and 5 stores the name with its values, so the
// name comes along with every set sent, and alone with the ints.
void uniformFills(const SideRegisterSet& want, const SideRegisterSet& have, Fills& fills)
{
    const bool ints = !sameBits(want.uniformInts, have.uniformInts);
    const bool floats = !sameBits(want.uniformFloats, have.uniformFloats);
    const bool bools = want.uniformBools != have.uniformBools;
    const bool name = want.uniformName != have.uniformName;
    if (ints || (name && !floats && !bools))
        fills.add(265, 1, 0, floatsOf(want.uniformInts), &want.uniformName);
    if (floats)
        fills.add(265, 3, 0, want.uniformFloats, &want.uniformName);
    if (bools)
        fills.add(265, 5, 0, floatsOf(want.uniformBools), &want.uniformName);
}

void stencilFills(const QuvStencilFunc& want, const QuvStencilFunc& have, Fills& fills)
{
    if (want.function != have.function || want.reference != have.reference || want.functionMask != have.functionMask)
        fills.add(42, 1, want.functionMask, {asFloat(want.function), asFloat(want.reference), 0.0f, 0.0f});
    if (want.stencilFailOperation != have.stencilFailOperation ||
        want.depthFailOperation != have.depthFailOperation ||
        want.depthPassOperation != have.depthPassOperation || want.writeMask != have.writeMask)
        fills.add(42, 2, want.writeMask,
                  {asFloat(want.stencilFailOperation), asFloat(want.depthFailOperation),
                   asFloat(want.depthPassOperation), 0.0f});
}

// Selectors 0 to 3 store a quarter each; the scales come with selector 4,
// which applies the combiner, so they are never waiting in the register.
void combinerFills(const QuvTextureCombiner& want, const QuvTextureCombiner& have, Fills& fills)
{
    if (want.combineRGB != have.combineRGB || !sameBits(want.sourceRGB, have.sourceRGB) ||
        !sameBits(want.constantColor[0], have.constantColor[0]))
        fills.add(302, 0, want.combineRGB, tripleAnd(want.sourceRGB, want.constantColor[0]));
    if (want.combineAlpha != have.combineAlpha || !sameBits(want.sourceAlpha, have.sourceAlpha) ||
        !sameBits(want.constantColor[1], have.constantColor[1]))
        fills.add(302, 1, want.combineAlpha, tripleAnd(want.sourceAlpha, want.constantColor[1]));
    if (!sameBits(want.operandRGB, have.operandRGB) || !sameBits(want.constantColor[2], have.constantColor[2]))
        fills.add(302, 2, 0, tripleAnd(want.operandRGB, want.constantColor[2]));
    if (!sameBits(want.operandAlpha, have.operandAlpha) || !sameBits(want.constantColor[3], have.constantColor[3]))
        fills.add(302, 3, 0, tripleAnd(want.operandAlpha, want.constantColor[3]));
}

} // namespace

OwnedRecord::OwnedRecord(const QuvCommandRecord& record) : _record(record), _hasMessage(record.message != nullptr)
{
    if (_hasMessage)
        _message.assign(record.message, record.messageSize > 0 ? static_cast<std::size_t>(record.messageSize) : 0);
    _record.messageSize = static_cast<std::int32_t>(_message.size());
}

QuvCommandRecord OwnedRecord::view() const
{
    QuvCommandRecord record = _record;
    record.message = _hasMessage ? _message.c_str() : nullptr;
    return record;
}

bool OwnedRecord::operator==(const OwnedRecord& other) const
{
    QuvCommandRecord a = _record, b = other._record;
    a.message = b.message = nullptr;
    return sameBits(a, b) && _hasMessage == other._hasMessage && _message == other._message;
}

bool SideRegisterSet::store(const QuvCommandRecord& r)
{
    switch (r.command)
    {
    case 102:
    case 103:
    case 104:
    case 105:
    {
        float* row = pendingMatrix.data() + (r.command - 102) * 4;
        row[0] = r.x;
        row[1] = r.y;
        row[2] = r.z;
        row[3] = r.q;
        return true;
    }
    case 130: extraVector = {r.x, r.y, r.z}; return true;
    case 165: imageGenName = messageText(r); return true;
    case 168:
        customChildName = messageText(r);
        customChildParam = r.param1;
        return true;
    case 221:
        // A null message (never one of _ipcSend) stores nothing.
        if (r.message)
            pendingText.assign(r.message, r.messageSize > 0 ? static_cast<std::size_t>(r.messageSize) : 0);
        return true;
    case 9:
        if (toInt(r.q) != 1)
            return false;
        playSoundText = r.message ? r.message : "";
        return true;
    case 84:
        if (toInt(r.q) != 0)
            return false;
        avatarStateParams = {r.x, r.y, r.z};
        return true;
    case 265:
        if (r.param1 != 1 && r.param1 != 3 && r.param1 != 5)
            return false;
        uniformName = r.message ? r.message : "";
        if (r.param1 == 1)
            uniformInts = {toInt(r.x), toInt(r.y), toInt(r.z), toInt(r.q)};
        else if (r.param1 == 3)
            uniformFloats = {r.x, r.y, r.z, r.q};
        else
            uniformBools = {toBool(r.x), toBool(r.y), toBool(r.z), toBool(r.q)};
        return true;
    case 42:
        if (r.param1 == 1)
        {
            stencil.function = toInt(r.x);
            stencil.reference = toInt(r.y);
            stencil.functionMask = r.param2;
            return true;
        }
        if (r.param1 == 2)
        {
            stencil.stencilFailOperation = toInt(r.x);
            stencil.depthFailOperation = toInt(r.y);
            stencil.depthPassOperation = toInt(r.z);
            stencil.writeMask = r.param2;
            return true;
        }
        return false;
    case 302:
    {
        if (r.param1 < 0 || r.param1 > 3)
            return false;
        int* triple[4] = {combiner.sourceRGB, combiner.sourceAlpha, combiner.operandRGB, combiner.operandAlpha};
        triple[r.param1][0] = toInt(r.x);
        triple[r.param1][1] = toInt(r.y);
        triple[r.param1][2] = toInt(r.z);
        combiner.constantColor[r.param1] = r.q;
        if (r.param1 == 0)
            combiner.combineRGB = r.param2;
        else if (r.param1 == 1)
            combiner.combineAlpha = r.param2;
        return true;
    }
    case 354:
        // The selector comes in param2, the node in param1.
        if (r.param2 == 4)
            separateAlphaFactors = {toInt(r.x), toInt(r.y)};
        else if (r.param2 == 6)
            blendColour = {r.x, r.y, r.z, r.q};
        else
            return false;
        return true;
    default: return false;
    }
}

std::vector<OwnedRecord> SideRegisterSet::fillsFor(const SideRegisterSet& have, unsigned groups) const
{
    std::vector<OwnedRecord> out;
    Fills fills(out);
    if (groups & PENDING_MATRIX)
        matrixFills(*this, have, fills);
    if ((groups & PENDING_TEXT) && pendingText != have.pendingText)
        fills.add(221, 0, 0, {}, &pendingText);
    if ((groups & IMAGE_GEN_NAME) && imageGenName != have.imageGenName)
        fills.add(165, 0, 0, {}, &imageGenName);
    if ((groups & CUSTOM_CHILD) && (customChildName != have.customChildName || customChildParam != have.customChildParam))
        fills.add(168, customChildParam, 0, {}, &customChildName);
    if (groups & UNIFORM_VALUES)
        uniformFills(*this, have, fills);
    if ((groups & AVATAR_STATE) && !sameBits(avatarStateParams, have.avatarStateParams))
        fills.add(84, 0, 0, {avatarStateParams[0], avatarStateParams[1], avatarStateParams[2], 0.0f});
    if (groups & STENCIL)
        stencilFills(stencil, have.stencil, fills);
    if (groups & TEXTURE_COMBINER)
        combinerFills(combiner, have.combiner, fills);
    if ((groups & BLEND) && separateAlphaFactors != have.separateAlphaFactors)
        fills.add(354, 0, 4, {asFloat(separateAlphaFactors[0]), asFloat(separateAlphaFactors[1]), 0.0f, 0.0f});
    if ((groups & BLEND) && !sameBits(blendColour, have.blendColour))
        fills.add(354, 0, 6, blendColour);
    return out;
}

unsigned SideRegistersReadBy(int command)
{
    switch (command)
    {
    case 44:
    case 76:
    case 120:
    case 153:
    case 154:
    case 188:
    case 261:
    case 292:
    case 294:
    case 310:
    case 311:
    case 312:
    case 361:
    case 371:
    case 400: return PENDING_MATRIX;
    case 18:
    case 113:
    case 303:
    case 383:
    case 387:
    case 402: return PENDING_TEXT;
    case 163: return IMAGE_GEN_NAME;
    case 169: return CUSTOM_CHILD;
    case 265: return UNIFORM_VALUES | PENDING_MATRIX;
    case 84: return AVATAR_STATE;
    case 42: return STENCIL;
    case 302: return TEXTURE_COMBINER;
    case 354: return BLEND;
    default: return 0;
    }
}

bool TakesQueuedRecord(int command)
{
    switch (command)
    {
    case 179:
    case 183:
    case 184:
    case 226:
    case 236:
    case 341:
    case 382:
    case 384: return true;
    default: return false;
    }
}

} // namespace QuvPython
