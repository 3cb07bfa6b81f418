#pragma once
// quvfx::ComposerProgram: what one composition of an effect composer gives,
// and quvfx::ComposerProgramKey, what a composer's program cache files it
// under: the composition's mode bits and its effect list as given, effects
// compared by address (keys hold no references: a destroyed effect's keys
// are removed, EffectComposer::forgetEffect). Lookups compare a key with a
// ComposerProgramKeyView over the caller's list, so a cache hit copies nothing.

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
    // Whether the effect is in the list.
    bool contains(const Effect* effect) const;

    unsigned modes = 0;
    std::vector<const Effect*> effects;
};

// A key made of the mode bits and a list the caller holds.
struct ComposerProgramKeyView
{
    unsigned modes;
    const std::vector<Effect*>& effects;
};

// By mode bits, then the effect lists lexicographically (a prefix sorts first);
// keys and views compare alike.
struct ComposerProgramKeyLess
{
    using is_transparent = void;
    bool operator()(const ComposerProgramKey& a, const ComposerProgramKey& b) const;
    bool operator()(const ComposerProgramKey& a, const ComposerProgramKeyView& b) const;
    bool operator()(const ComposerProgramKeyView& a, const ComposerProgramKey& b) const;
};

class ComposerProgram : public osg::Referenced
{
public:
    // From the process-wide program cache (effects/core/ShaderCache.h).
    osg::ref_ptr<osg::Program> program;
    // The effects' uniforms and texture properties by name (the first effect wins).
    std::map<std::string, osg::ref_ptr<osg::Uniform>> uniforms;
    std::map<std::string, osg::ref_ptr<Effect::TextureProperty>> textures;
    // The effects' screen flags (Effect::ScreenFlags), ORed.
    int screenFlags = 0;

protected:
    ~ComposerProgram() override = default;
};

using ComposerProgramCache = std::map<ComposerProgramKey, osg::ref_ptr<ComposerProgram>, ComposerProgramKeyLess>;

} // namespace quvfx
