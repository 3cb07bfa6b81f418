#include "anim/particles/ColorGradient.h"

#include "anim/particles/TimeOrderedKeys.h"

#include <algorithm>

namespace quv {

namespace {

// Adds the key at its time clamped to 0..1; returns its index.
template <typename KeyType>
std::size_t addInOrder(std::vector<KeyType>& keys, KeyType key)
{
    key.time = std::clamp(key.time, 0.0, 1.0);
    return insertInTimeOrder(keys, key);
}

template <typename KeyType>
void replaceKeys(std::vector<KeyType>& keys, const std::vector<KeyType>& replacement)
{
    if (&keys == &replacement || keys == replacement)
        return;
    keys.clear();
    for (const KeyType& key : replacement)
        addInOrder(keys, key);
}

// The keys around x as (previous, next, fraction between them); previous and
// next are the same key outside the key range.
template <typename KeyType>
void bracket(const std::vector<KeyType>& keys, double x, const KeyType*& previous, const KeyType*& next,
             double& fraction)
{
    auto after = std::lower_bound(keys.begin(), keys.end(), x,
                                  [](const KeyType& key, double at) { return key.time < at; });
    fraction = 0.0;
    if (after == keys.end()) {
        previous = next = &keys.back();
    } else if (after == keys.begin()) {
        previous = next = &*after;
    } else {
        previous = &*(after - 1);
        next = &*after;
        fraction = (x - previous->time) / (next->time - previous->time);
    }
}

float mix(float from, float to, double fraction)
{
    return static_cast<float>(from + (to - from) * fraction);
}

} // namespace

bool ColorGradient::ColorKey::operator==(const ColorKey& other) const
{
    return time == other.time && r == other.r && g == other.g && b == other.b;
}

bool ColorGradient::AlphaKey::operator==(const AlphaKey& other) const
{
    return time == other.time && alpha == other.alpha;
}

bool ColorGradient::operator==(const ColorGradient& other) const
{
    return _colorKeys == other._colorKeys && _alphaKeys == other._alphaKeys;
}

osg::Vec4f ColorGradient::evaluate(double x) const
{
    osg::Vec4f color(1.0f, 1.0f, 1.0f, 1.0f);
    double fraction = 0.0;
    if (!_colorKeys.empty()) {
        const ColorKey* previous = nullptr;
        const ColorKey* next = nullptr;
        bracket(_colorKeys, x, previous, next, fraction);
        color.r() = mix(previous->r, next->r, fraction);
        color.g() = mix(previous->g, next->g, fraction);
        color.b() = mix(previous->b, next->b, fraction);
    }
    if (!_alphaKeys.empty()) {
        const AlphaKey* previous = nullptr;
        const AlphaKey* next = nullptr;
        bracket(_alphaKeys, x, previous, next, fraction);
        color.a() = mix(previous->alpha, next->alpha, fraction);
    }
    return color;
}

std::size_t ColorGradient::addColorKey(double time, float r, float g, float b)
{
    return addInOrder(_colorKeys, ColorKey{time, r, g, b});
}

std::size_t ColorGradient::addAlphaKey(double time, float alpha)
{
    return addInOrder(_alphaKeys, AlphaKey{time, alpha});
}

void ColorGradient::setColorKeys(const std::vector<ColorKey>& keys)
{
    replaceKeys(_colorKeys, keys);
}

void ColorGradient::setAlphaKeys(const std::vector<AlphaKey>& keys)
{
    replaceKeys(_alphaKeys, keys);
}

void ColorGradient::clear()
{
    _colorKeys.clear();
    _alphaKeys.clear();
}

} // namespace quv
