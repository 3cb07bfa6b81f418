#include "effects/core/QuvEffect.h"

QuvEffect::QuvEffect(quvfx::Effect* effect) : _attribute(new quvfx::EffectAttribute(effect)), _effect(effect)
{
    _attribute->setName(effect->getName());
}
