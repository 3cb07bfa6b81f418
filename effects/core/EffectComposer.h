#pragma once
// quvfx::EffectComposer: the GLSL templates from which every composed program
// of a subgraph is made, with the globals and the composer's own effects that
// contribute units to them. An EffectComposerAttribute puts it on a state set.
//
// A composer text holds "Composer [name] { ... }" blocks; the first that
// loads is the composer. Inside: "Vertex", "Fragment" and (optional)
// "Geometry" blocks whose first raw section is the stage's template;
// "DefineMode Lighting|Fog|Shadow" lines; "Pass <name>" (default "Main");
// "RequireDefaultEffect <bool>"; "Global <name> { ... }" blocks (units in raw
// sections as in an effect's Shader block, "Include <name> ..." lines); and
// a "TexCoord { ... }" block whose units, with "<unit>" replaced by 0 to 7,
// become the globals "quvfx_TexCoord0" to "quvfx_TexCoord7" in place of the
// built-in ones. Unknown names are passed over.
//
// Placeholders in the templates are "<Name>", "<Name:Scoped>" and
// "<Name:First>" (effects/core/ComposerUnit.h); the first occurrence of a
// name decides its kind, and every occurrence loses its suffix. Templates
// without "<VertexHeader>" or "<FragmentHeader>" get one at their start, a
// non-empty geometry template likewise "<GeometryHeader>".
//
// A composer is loaded once; afterwards only its globals and its own effects
// change, and each change empties its program cache. Every composer is in
// one process-wide set while it exists; the set and every composer's program
// cache are guarded by composerMutex(), because an effect may be destroyed on
// any thread and then leaves every cache (forgetEffect).
//
// Composition (getProgram, EffectComposition.cpp) gathers the units of the
// effects in force, the own effects, the mode units and the globals their
// code names, fills the templates and asks the process-wide shader cache for
// the program; the result is cached per mode bits and effect list.

#include "effects/core/ComposerGlobal.h"
#include "effects/core/ComposerProgram.h"
#include "effects/core/ComposerUnit.h"
#include "effects/core/Effect.h"

#include <osg/Shader>
#include <osg/ref_ptr>

namespace osg {
class State;
} // namespace osg

#include <re2/set.h>

#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quv {
struct Block;
} // namespace quv

namespace quvfx {

class EffectComposer : public osg::ShaderComponent
{
public:
    // An empty composer; registers the Type "default" and the pass "Main" if they are new.
    EffectComposer();
    // Shares templates, placeholders, globals and own effects (the effects
    // learn of the copy); starts with an empty program cache.
    EffectComposer(const EffectComposer& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, EffectComposer)

    // Loads one "Composer" block into a new composer. False, having logged
    // "** ERROR: Composer definition does not contain vertex shader" (or
    // "fragment shader") at error level, when a template is missing.
    bool load(const quv::Block& block);
    // Adds every top-level "Global" block of the text (warnings name the source).
    void addGlobals(std::istream& stream, const std::string& sourceName);
    // Adds the global under its name (replacing one of that name), after
    // noting as its includes the globals already present whose names its code
    // uses. Null does nothing.
    void addGlobal(ComposerGlobal* global);

    // Makes the effect the composer's own for its Type, replacing another of
    // that Type (which forgets the composer). Null does nothing.
    void addEffect(Effect* effect);
    // Lets go of the effect when it is the composer's own for its Type; else nothing.
    void removeEffect(Effect* effect);
    // Lets go of every own effect.
    void clearEffects();
    // Empties the program cache.
    void clearPrograms();
    // While requireDefaultEffect is set, notes whether an own effect has the Type "default".
    void updateDefaultEffect();
    // Whether an effect of the list has the Type "default".
    bool hasDefaultEffect(const std::vector<Effect*>& effectList) const;

    // The composition for the effects (in this order) and the modes in force
    // in the state, of those the composer defines (none without a state):
    // composed on the first request, then from the program cache. Null when
    // the composer requires an effect of the Type "default" and neither the
    // list nor its own effects hold one. Drawing thread.
    osg::ref_ptr<ComposerProgram> getProgram(osg::State* state, const std::vector<Effect*>& effectList);
    // Drops from one stage text the lines whose uniform declarations all
    // repeat earlier ones; every line kept ends in "\n", and one more "\n"
    // follows. An empty text stays empty.
    static void removeDuplicateUniforms(std::string& text);

    // Removes from the program cache of every composer the entries composed with the effect.
    static void forgetEffect(const Effect* effect);
    // Guards the process-wide set of composers and every composer's program cache.
    static std::mutex& composerMutex();

    // Own effects by Type id.
    const std::map<int, osg::ref_ptr<Effect>>& getEffects() const { return _effects; }
    // Globals by name.
    const std::map<std::string, osg::ref_ptr<ComposerGlobal>>& getGlobals() const { return _globals; }
    // Whether an own effect has the Type "default" (kept only while requireDefaultEffect is set).
    bool getHasOwnDefaultEffect() const { return _hasOwnDefaultEffect; }
    // The Type id of "default".
    int getDefaultTypeId() const { return _defaultTypeId; }

    // Set by load, read afterwards.
    bool requireDefaultEffect = false;
    int passId = -1;
    // Mode bits the composer defines (LightingMode, FogMode, ShadowMode).
    int modes = 0;
    std::string vertexTemplate;
    std::string fragmentTemplate;
    std::string geometryTemplate;
    // The kind of every placeholder of the templates, by name.
    std::map<std::string, osg::ref_ptr<ComposerUnit>> units;

protected:
    // Lets go of the own effects and leaves the set of composers.
    ~EffectComposer() override;

private:
    void readChild(const quv::Block& child);
    void addTexCoordGlobals(const quv::Block& block);
    void findPlaceholders();
    void addHeaderPlaceholders();
    // The mode bits the state puts in force, of those the composer defines.
    unsigned modesInForce(const osg::State& state) const;
    osg::ref_ptr<ComposerProgram> compose(unsigned modeBits, const std::vector<Effect*>& effectList);
    // Builds the globals matcher when a change of the globals dropped it.
    void buildGlobalSet();

    bool _hasOwnDefaultEffect = false;
    int _defaultTypeId = -1;
    ComposerProgramCache _programs;
    std::map<std::string, osg::ref_ptr<ComposerGlobal>> _globals;
    std::map<int, osg::ref_ptr<Effect>> _effects;
    // Rebuilt by the next composition after the globals change: the pattern
    // of every global in name order, but for names that give no pattern.
    std::unique_ptr<re2::RE2::Set> _globalSet;
    std::vector<osg::ref_ptr<ComposerGlobal>> _globalSetOrder;
};

// The composer of the first "Composer" block of the text that loads, not yet
// referenced; null when none does. Warnings name the source ("<composer string>").
EffectComposer* readComposer(std::istream& stream, const std::string& sourceName);

} // namespace quvfx
