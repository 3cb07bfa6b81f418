#include "effects/builtin/AttributeReaders.h"

#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"

#include <sstream>

namespace quvfx {

EffectAttribute* createEffectAttribute(const std::string& text)
{
    std::istringstream in(text);
    osg::ref_ptr<Effect> effect = Effect::read(in, "<effect string>");
    return effect ? new EffectAttribute(effect.get()) : nullptr;
}

EffectComposerAttribute* createComposerAttribute(const std::string& text)
{
    std::istringstream in(text);
    osg::ref_ptr<EffectComposer> composer = readComposer(in, "<composer string>");
    return composer ? new EffectComposerAttribute(composer.get()) : nullptr;
}

} // namespace quvfx
