#include "effects/core/ComposerProgram.h"

#include <algorithm>
#include <functional>

namespace quvfx {

bool ComposerProgramKey::operator<(const ComposerProgramKey& other) const
{
    if (modes != other.modes)
        return modes < other.modes;
    return std::lexicographical_compare(effects.begin(), effects.end(), other.effects.begin(), other.effects.end(),
                                        std::less<const Effect*>());
}

bool ComposerProgramKey::contains(const Effect* effect) const
{
    return std::find(effects.begin(), effects.end(), effect) != effects.end();
}

} // namespace quvfx
