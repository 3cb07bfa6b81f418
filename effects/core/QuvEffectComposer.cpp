#include "effects/core/QuvEffectComposer.h"

QuvEffectComposer::QuvEffectComposer(quvfx::EffectComposer* composer)
    : _attribute(new quvfx::EffectComposerAttribute(composer)), _composer(composer)
{
    _attribute->setName(composer->getName());
}
