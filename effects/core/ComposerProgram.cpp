#include "effects/core/ComposerProgram.h"

#include <algorithm>
#include <functional>

namespace quvfx {

namespace {

template <typename A, typename B>
bool lessThan(unsigned modesA, const A& effectsA, unsigned modesB, const B& effectsB)
{
    if (modesA != modesB)
        return modesA < modesB;
    return std::lexicographical_compare(effectsA.begin(), effectsA.end(), effectsB.begin(), effectsB.end(),
                                        std::less<const Effect*>());
}

} // namespace

bool ComposerProgramKey::contains(const Effect* effect) const
{
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

bool ComposerProgramKeyLess::operator()(const ComposerProgramKey& a, const ComposerProgramKey& b) const
{
    return lessThan(a.modes, a.effects, b.modes, b.effects);
}

bool ComposerProgramKeyLess::operator()(const ComposerProgramKey& a, const ComposerProgramKeyView& b) const
{
    return lessThan(a.modes, a.effects, b.modes, b.effects);
}

bool ComposerProgramKeyLess::operator()(const ComposerProgramKeyView& a, const ComposerProgramKey& b) const
{
    return lessThan(a.modes, a.effects, b.modes, b.effects);
}

} // namespace quvfx
