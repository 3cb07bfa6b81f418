#include "effects/core/EffectComposerAttribute.h"

#include <osg/StateSet>

#include <functional>

namespace quvfx {

EffectComposerAttribute::EffectComposerAttribute() : EffectComposerAttribute(nullptr) {}

EffectComposerAttribute::EffectComposerAttribute(EffectComposer* heldComposer)
    : composer(heldComposer ? heldComposer : new EffectComposer)
{
    setShaderComponent(composer.get());
}

EffectComposerAttribute::EffectComposerAttribute(const EffectComposerAttribute& other, const osg::CopyOp& copyop)
    : osg::StateAttribute(other, copyop), composer(other.composer)
{
    setShaderComponent(composer.get());
}

int EffectComposerAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(EffectComposerAttribute, other)
    if (std::less<EffectComposer*>()(composer.get(), rhs.composer.get()))
        return -1;
    if (std::less<EffectComposer*>()(rhs.composer.get(), composer.get()))
        return 1;
    return 0;
}

void EffectComposerAttribute::setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value)
{
    if (stateSet)
        stateSet->setAttribute(this, value);
}

} // namespace quvfx
