#include "effects/core/EffectAttribute.h"

namespace quvfx {

EffectAttribute::EffectAttribute(Effect*) {}

int EffectAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(EffectAttribute, other)
    COMPARE_StateAttribute_Parameter(typeId)
    return 0;
}

} // namespace quvfx
