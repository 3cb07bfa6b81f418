#include "effects/core/EffectComposerAttribute.h"

#include <osg/StateSet>

namespace quvfx {

int EffectComposerAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(EffectComposerAttribute, other)
    (void)rhs;
    return 0;
}

void EffectComposerAttribute::setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value)
{
    if (stateSet)
        stateSet->setAttribute(this, value);
}

} // namespace quvfx
