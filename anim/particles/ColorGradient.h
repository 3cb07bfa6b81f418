#pragma once
// quv::ColorGradient: a colour over a parameter from separate colour and
// alpha keys, each list evaluated linearly and held at its ends. Key times lie
// in 0..1 and are unique within a list.

#include <cstddef>
#include <vector>

#include <osg/Vec4f>

namespace quv {

class ColorGradient
{
public:
    struct ColorKey
    {
        double time = 0.0;
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;

        bool operator==(const ColorKey& other) const;
    };

    struct AlphaKey
    {
        double time = 0.0;
        float alpha = 1.0f;

        bool operator==(const AlphaKey& other) const;
    };

    ColorGradient() = default;
    ColorGradient(const ColorGradient&) = default;
    ColorGradient& operator=(const ColorGradient&) = default;
    virtual ~ColorGradient() = default;

    // The colour at x; white without colour keys, alpha 1 without alpha keys.
    osg::Vec4f evaluate(double x) const;

    // Adds a colour key at the time clamped to 0..1, replacing the colour of a
    // key at the same time. Returns the key's index.
    std::size_t addColorKey(double time, float r, float g, float b);
    // Adds an alpha key the same way. Returns the key's index.
    std::size_t addAlphaKey(double time, float alpha);
    // Replaces the colour keys by adding each; nothing when they are equal.
    void setColorKeys(const std::vector<ColorKey>& keys);
    // Replaces the alpha keys by adding each; nothing when they are equal.
    void setAlphaKeys(const std::vector<AlphaKey>& keys);
    // Empties both lists.
    void clear();

    const std::vector<ColorKey>& getColorKeys() const { return _colorKeys; }
    const std::vector<AlphaKey>& getAlphaKeys() const { return _alphaKeys; }

    bool operator==(const ColorGradient& other) const;
    bool operator!=(const ColorGradient& other) const { return !(*this == other); }

private:
    std::vector<ColorKey> _colorKeys;
    std::vector<AlphaKey> _alphaKeys;
};

} // namespace quv
