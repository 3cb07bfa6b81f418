// The effect cache as the particle-file fuzz target sees it: it gives no
// effect and no composer, so systems read there carry no drawing effects. The
// real cache composes shaders, which reaches the whole effects subsystem and
// the renderer; reading files never draws.

#include "effects/core/EffectCache.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"

namespace quvfx {

EffectCache& EffectCache::instance()
{
    static EffectCache cache;
    return cache;
}

EffectCache::~EffectCache() = default;

void EffectCache::objectDeleted(void*) {}

void EffectCache::clear() {}

osg::ref_ptr<EffectAttribute> EffectCache::getEffect(const std::string&)
{
    return nullptr;
}

osg::ref_ptr<EffectComposerAttribute> EffectCache::getComposer(const std::string&)
{
    return nullptr;
}

} // namespace quvfx
