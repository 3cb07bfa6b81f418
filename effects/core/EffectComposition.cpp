// Composition: one program for a composer, the modes in force and the
// effects in play. The program cache is read and written under
// composerMutex(), since an effect destroyed on the loader's thread removes
// its entries from every cache; the composing itself runs without the lock.

#include "effects/core/EffectComposer.h"

#include "effects/core/ComposerBuiltins.h"
#include "effects/core/ShaderCache.h"
#include "effects/core/ShadowEnableAttribute.h"
#include "effects/core/UnitCollection.h"

#include <osg/GL>
#include <osg/State>

#include <algorithm>

namespace quvfx {

namespace {

// Gathers what one effect brings: its units once per Type, its uniforms,
// textures and screen flags wherever the earlier effects left the name free.
void gatherEffect(const Effect& effect, UnitCollection& collection, ComposerProgram& program)
{
    if (collection.addType(effect.typeId))
        collection.addUnits(effect.units);
    program.uniforms.insert(effect.uniforms.begin(), effect.uniforms.end());
    program.textures.insert(effect.textures.begin(), effect.textures.end());
    program.screenFlags |= effect.screenFlags;
}

} // namespace

osg::ref_ptr<ComposerProgram> EffectComposer::getProgram(osg::State* state, const std::vector<Effect*>& effectList)
{
    if (requireDefaultEffect && !_hasOwnDefaultEffect && !hasDefaultEffect(effectList))
        return nullptr;
    const unsigned modeBits = state ? modesInForce(*state) : 0u;
    {
        std::lock_guard<std::mutex> lock(composerMutex());
        const auto cached = _programs.find(ComposerProgramKeyView{modeBits, effectList});
        if (cached != _programs.end())
            return cached->second;
    }
    osg::ref_ptr<ComposerProgram> composed = compose(modeBits, effectList);
    ComposerProgramKey key;
    key.modes = modeBits;
    key.effects.assign(effectList.begin(), effectList.end());
    std::lock_guard<std::mutex> lock(composerMutex());
    return _programs.emplace(std::move(key), composed).first->second;
}

unsigned EffectComposer::modesInForce(const osg::State& state) const
{
    unsigned modeBits = 0;
    if ((modes & LightingMode) && state.getLastAppliedMode(GL_LIGHTING))
        modeBits |= LightingMode;
    if ((modes & FogMode) && state.getLastAppliedMode(GL_FOG))
        modeBits |= FogMode;
    if ((modes & ShadowMode) && isShadowEnabled(state))
        modeBits |= ShadowMode;
    return modeBits;
}

osg::ref_ptr<ComposerProgram> EffectComposer::compose(unsigned modeBits, const std::vector<Effect*>& effectList)
{
    osg::ref_ptr<ComposerProgram> program = new ComposerProgram;
    UnitCollection collection(modeBits, units, _globals);
    for (const Effect* effect : effectList)
        if (effect)
            gatherEffect(*effect, collection, *program);
    for (const auto& own : _effects)
        if (own.second->getEnabled())
            gatherEffect(*own.second, collection, *program);
    for (int mode : {LightingMode, FogMode, ShadowMode})
        if (modeBits & static_cast<unsigned>(mode))
            collection.addUnits(modeUnits(mode));

    buildGlobalSet();
    std::vector<int> matched;
    if (_globalSet && _globalSet->Match(collection.getCode(), &matched))
    {
        std::sort(matched.begin(), matched.end());
        for (int index : matched)
            collection.addGlobal(_globalSetOrder[static_cast<size_t>(index)].get());
    }

    std::string vertex = vertexTemplate;
    std::string fragment = fragmentTemplate;
    std::string geometry = geometryTemplate;
    collection.fill(vertex, fragment, geometry);
    for (std::string* text : {&vertex, &fragment, &geometry})
        removeDuplicateUniforms(*text);
    program->program = quvfx::getProgram(vertex, fragment, geometry);
    return program;
}

void EffectComposer::buildGlobalSet()
{
    if (_globalSet)
        return;
    _globalSetOrder.clear();
    auto globalSet = std::make_unique<re2::RE2::Set>(re2::RE2::DefaultOptions, re2::RE2::UNANCHORED);
    for (const auto& entry : _globals)
    {
        const std::string pattern = entry.second->getPatternText();
        // An empty name never matches (an empty pattern would match everything).
        if (pattern.empty() || globalSet->Add(pattern, nullptr) < 0)
            continue;
        _globalSetOrder.push_back(entry.second);
    }
    if (globalSet->Compile())
        _globalSet = std::move(globalSet);
    else
        _globalSetOrder.clear();
}

} // namespace quvfx
