#pragma once
// The two readers that turn a text into a ready state attribute: an effect
// text into an EffectAttribute, a composer text into an
// EffectComposerAttribute. The effect cache builds with them; generators
// without a cache call them directly.

#include <string>

namespace quvfx {

class EffectAttribute;
class EffectComposerAttribute;

// A new attribute over the effect of the text (read as "<effect string>"),
// not yet referenced; null when the text holds no effect.
EffectAttribute* createEffectAttribute(const std::string& text);

// A new attribute over the composer of the text (read as "<composer
// string>"), not yet referenced; null when no composer of the text loads.
EffectComposerAttribute* createComposerAttribute(const std::string& text);

} // namespace quvfx
