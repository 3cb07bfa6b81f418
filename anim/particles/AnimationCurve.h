#pragma once
// quv::AnimationCurve: a scalar curve of keys with tangents, evaluated as
// cubic Bezier segments; flat before its first key and after its last. Keys
// stay strictly increasing in time, and each key's tangent mode keeps its
// tangents in step with its neighbours as keys are added or scaled.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quv {

class AnimationCurve
{
public:
    // Tangent mode bits of a key. Smooth or Joined apply to both sides;
    // otherwise a key carries one "in" and one "out" mode.
    enum TangentMode : std::uint32_t
    {
        Smooth = 0x01,      // both tangents from the neighbouring keys
        Joined = 0x02,      // user tangents kept equal on both sides
        FreeIn = 0x04,      // inTangent left as set
        FreeOut = 0x08,     // outTangent left as set
        LinearIn = 0x10,    // inTangent is the slope from the previous key
        LinearOut = 0x20,   // outTangent is the slope to the next key
        ConstantIn = 0x40,  // inTangent is infinite: the segment holds
        ConstantOut = 0x80, // outTangent is infinite: the segment holds
    };

    struct Key
    {
        double time = 0.0;
        double value = 0.0;
        // Slopes in value units per time unit; infinity marks a missing
        // tangent, and a segment using one holds its start value.
        double inTangent = 0.0;
        double outTangent = 0.0;
        std::uint32_t flags = 0;

        bool operator==(const Key& other) const;
        bool operator!=(const Key& other) const { return !(*this == other); }
    };

    AnimationCurve() = default;
    AnimationCurve(const AnimationCurve&) = default;
    AnimationCurve& operator=(const AnimationCurve&) = default;
    virtual ~AnimationCurve() = default;

    // The curve's value at x: 0 without keys, the end values outside the keys.
    double evaluate(double x) const;

    // Inserts the key in time order, or overwrites the key of the same time
    // entirely; flags 0 are chosen from the neighbours. Returns its index.
    std::size_t addKey(const Key& key);
    // Adds the key (time, value) with zero tangents and chosen flags.
    std::size_t addKey(double time, double value);
    // Replaces the keys by adding each in turn; nothing when they are equal.
    void setKeys(const std::vector<Key>& keys);
    void clearKeys() { _keys.clear(); }
    const std::vector<Key>& getKeys() const { return _keys; }

    // Stores the normalised flags and updates that key's tangents; nothing for
    // an index out of range or unchanged flags.
    void setKeyTangentMode(std::size_t index, std::uint32_t flags);
    // The flags reduced to one mode for both sides, or one in and one out mode.
    static std::uint32_t normaliseTangentFlags(std::uint32_t flags);

    // Multiplies every value (and the user tangents) by the factor.
    void scaleValues(double factor);

    // The vertical extent an editor shows, stored as an absolute value; it
    // does not enter evaluation.
    void setDisplayRange(double range);
    double getDisplayRange() const { return _displayRange; }

    bool operator==(const AnimationCurve& other) const;
    bool operator!=(const AnimationCurve& other) const { return !(*this == other); }

private:
    std::uint32_t chooseFlags(std::size_t index) const;
    void takeSlopeOfOldSegment(std::size_t index);
    double slopeBefore(std::size_t index) const;
    double slopeAfter(std::size_t index) const;
    void updateKeyTangents(std::size_t index);
    void updateTangentsAround(std::size_t index);

    std::vector<Key> _keys;
    double _displayRange = 1.0;
};

} // namespace quv
