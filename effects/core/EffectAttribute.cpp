#include "effects/core/EffectAttribute.h"

#include <osg/StateSet>

#include <functional>

namespace quvfx {

EffectAttribute::EffectAttribute() : EffectAttribute(nullptr) {}

EffectAttribute::EffectAttribute(Effect* heldEffect) : effect(heldEffect ? heldEffect : new Effect)
{
    typeId = effect->typeId;
    setShaderComponent(effect.get());
}

EffectAttribute::EffectAttribute(const EffectAttribute& other, const osg::CopyOp& copyop)
    : osg::StateAttribute(other, copyop), typeId(other.typeId), effect(other.effect)
{
    setShaderComponent(effect.get());
}

osg::Object* EffectAttribute::cloneType() const
{
    auto* attribute = new EffectAttribute;
    attribute->typeId = typeId;
    return attribute;
}

int EffectAttribute::compare(const osg::StateAttribute& other) const
{
    COMPARE_StateAttribute_Types(EffectAttribute, other)
    COMPARE_StateAttribute_Parameter(typeId)
    if (std::less<Effect*>()(effect.get(), rhs.effect.get()))
        return -1;
    if (std::less<Effect*>()(rhs.effect.get(), effect.get()))
        return 1;
    return 0;
}

void EffectAttribute::setOnStateSet(osg::StateSet* stateSet, osg::StateAttribute::OverrideValue value)
{
    if (!stateSet)
        return;
    effect->prepareTangents(stateSet);
    stateSet->setAttribute(this, value);
}

} // namespace quvfx
