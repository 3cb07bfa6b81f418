#include "effects/builtin/GeneratedEffects.h"

void applyGeneratedEffects(osg::Node*, quvfx::EffectComposerAttribute*, quvfx::EffectCache*, int, const char*, int)
{
}

quvfx::Effect* createLightingModelEffect(int, int)
{
    return nullptr;
}
