#include "effects/core/ComposerUnit.h"

#include "effects/core/ShaderUnit.h"

namespace quvfx {

void ComposerUnit::join(std::string& text, const std::vector<const ShaderUnit*>& units) const
{
    for (const ShaderUnit* unit : units)
        text += unit->code + "\n";
}

void ScopedUnit::join(std::string& text, const std::vector<const ShaderUnit*>& units) const
{
    for (const ShaderUnit* unit : units)
        text += "{\n" + unit->code + "\n}\n";
}

void FirstUnit::join(std::string& text, const std::vector<const ShaderUnit*>& units) const
{
    if (!units.empty())
        text += units.front()->code;
}

} // namespace quvfx
