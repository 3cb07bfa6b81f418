#pragma once
// quvfx::ComposerProgram: what one composition of an effect composer gives,
// and quvfx::ComposerProgramKey, what a composer's program cache files it
// under: the composition's mode bits and its effect list as given, effects
// compared by address (keys hold no references: a destroyed effect's keys
// are removed, EffectComposer::forgetEffect).
// Stand-in: composition is not built yet; nothing makes these records or fills the cache.

#include "effects/core/Effect.h"

#include <osg/Program>
#include <osg/Referenced>
#include <osg/Uniform>
#include <osg/ref_ptr>

#include <map>
#include <string>
#include <vector>

namespace quvfx {

struct ComposerProgramKey
{
    // By mode bits, then the effect lists lexicographically (a prefix sorts first).
    bool operator<(const ComposerProgramKey& other) const;
    // Whether the effect is in the list.
    bool contains(const Effect* effect) const;

    unsigned modes = 0;
    std::vector<const Effect*> effects;
};

class ComposerProgram : public osg::Referenced
{
public:
    osg::ref_ptr<osg::Program> program;
    // The effects' uniforms and texture properties by name (the first effect wins).
    std::map<std::string, osg::ref_ptr<osg::Uniform>> uniforms;
    std::map<std::string, osg::ref_ptr<Effect::TextureProperty>> textures;
    // The effects' screen flags, ORed.
    int screenFlags = 0;

protected:
    ~ComposerProgram() override = default;
};

} // namespace quvfx
