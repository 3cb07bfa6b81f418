#include "effects/core/ShaderComposer.h"

#include "effects/core/EffectComposer.h"
#include "render/quvosg/CopyScreenToTexture.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/StateApply.h"

#include <osg/FrameStamp>
#include <osg/State>
#include <osg/Timer>

namespace quvfx {

namespace {

int frameNumberOf(const osg::State& state)
{
    const osg::FrameStamp* stamp = state.getFrameStamp();
    return stamp ? static_cast<int>(stamp->getFrameNumber()) : 0;
}

double secondsSince(osg::Timer_t start)
{
    return osg::Timer::instance()->delta_s(start, osg::Timer::instance()->tick());
}

} // namespace

ShaderComposer::ShaderComposer()
{
    init();
}

ShaderComposer::ShaderComposer(osg::State* state) : _state(state)
{
    init();
}

ShaderComposer::ShaderComposer(const ShaderComposer& other, const osg::CopyOp& copyop)
    : osg::ShaderComposer(other, copyop), _state(other._state)
{
    init();
}

ShaderComposer::~ShaderComposer() = default;

void ShaderComposer::init()
{
    enabled = true;
    composeSeconds = 0.0;
    _lastFrameNumber = -1;
    _fallbackIsDefault = false;
    _fallbackProgram = new osg::Program;
}

osg::Program* ShaderComposer::getOrCreateProgram(const osg::ShaderComponents& components)
{
    if (!_state)
        return nullptr;
    const osg::Timer_t start = osg::Timer::instance()->tick();
    const bool inForce = compose(components);
    composeSeconds += secondsSince(start);
    if (!inForce)
        applyFallback(true);
    return nullptr;
}

osg::Shader* ShaderComposer::composeMain(const Shaders&)
{
    return nullptr;
}

void ShaderComposer::addShaderToProgram(osg::Program*, const Shaders&)
{
}

bool ShaderComposer::compose(const osg::ShaderComponents& components)
{
    if (!isDirty())
    {
        for (const auto& applied : _appliedTextures)
            quvosg::applyTextureAttribute(*_state, applied.first, applied.second.get());
        return true;
    }
    _lastStack.clear();
    _appliedTextures.clear();
    if (hasUserProgram())
    {
        applyFallback(false);
        return true;
    }
    if (!enabled)
        return false;

    EffectComposer* composer = nullptr;
    for (osg::ShaderComponent* component : components)
        if ((composer = dynamic_cast<EffectComposer*>(component)))
            break;
    if (!composer || composer->vertexTemplate.empty() || composer->fragmentTemplate.empty())
        return false;
    _effectList.clear();
    for (osg::ShaderComponent* component : components)
    {
        auto* effect = dynamic_cast<Effect*>(component);
        if (effect && effect->getEnabled() && effect->typeId != -1 && effect->hasPass(composer->passId))
            _effectList.push_back(effect);
    }
    ++compositionCount;
    const osg::ref_ptr<ComposerProgram> composerProgram = composer->getProgram(_state, _effectList);
    if (!composerProgram)
        return false;
    applyProgram(*composerProgram);
    if (!(composerProgram->screenFlags & (Effect::UsesScreenTexture | Effect::UsesScreenDepth)))
    {
        const osg::State::StateSetStack& stack = _state->getStateSetStack();
        _lastStack.assign(stack.begin(), stack.end());
    }
    return true;
}

bool ShaderComposer::isDirty()
{
    if (!enabled)
        return true;
    const int frameNumber = frameNumberOf(*_state);
    if (frameNumber != _lastFrameNumber)
    {
        _lastFrameNumber = frameNumber;
        return true;
    }
    if (!_state->getLastAppliedProgramObject() || _lastStack.empty())
        return true;
    const osg::State::StateSetStack& stack = _state->getStateSetStack();
    if (stack.size() != _lastStack.size())
        return true;
    for (size_t i = 0; i < stack.size(); ++i)
    {
        const osg::StateSet* now = stack[i];
        const osg::StateSet* then = _lastStack[i];
        if (now != then && (!now || !then || now->compare(*then, false) != 0))
            return true;
    }
    return false;
}

bool ShaderComposer::hasUserProgram() const
{
    if (!_state->getLastAppliedProgramObject())
        return false;
    for (const osg::StateSet* stateSet : _state->getStateSetStack())
        if (stateSet && stateSet->getAttribute(osg::StateAttribute::PROGRAM))
            return true;
    return false;
}

void ShaderComposer::applyFallback(bool apply)
{
    if (!_fallbackIsDefault)
    {
        quvosg::setGlobalDefaultAttribute(*_state, _fallbackProgram.get());
        _fallbackIsDefault = true;
    }
    if (apply)
        quvosg::applyAttribute(*_state, _fallbackProgram.get());
}

void ShaderComposer::applyProgram(const ComposerProgram& composerProgram)
{
    const osg::Timer_t start = osg::Timer::instance()->tick();
    osg::Program* program = composerProgram.program.get();
    const osg::Program::PerContextProgram* pcp = program ? program->getPCP(*_state) : nullptr;
    if (!pcp)
        return;
    if (pcp != _state->getLastAppliedProgramObject())
    {
        quvosg::setGlobalDefaultAttribute(*_state, program);
        _fallbackIsDefault = false;
        // The state may still count the program as applied while another GL
        // program is in use (after a state set's own): forget that first.
        _state->haveAppliedAttribute(osg::StateAttribute::PROGRAM);
        quvosg::applyAttribute(*_state, program);
    }
    for (const auto& uniform : composerProgram.uniforms)
        pcp->apply(*uniform.second);
    composeSeconds -= secondsSince(start);
    applyTextures(composerProgram, *pcp);
}

void ShaderComposer::applyTextures(const ComposerProgram& composerProgram, const osg::Program::PerContextProgram& pcp)
{
    _freeUnits.clear();
    _freeUnitsKnown = false;
    for (const auto& entry : composerProgram.textures)
    {
        const Effect::TextureProperty& property = *entry.second;
        if (stackHasUniform(entry.first))
            continue;
        if (property.texture)
        {
            const unsigned unit = nextTextureUnit();
            property.sampler->set(static_cast<int>(unit));
            pcp.apply(*property.sampler);
            quvosg::applyTextureAttribute(*_state, unit, property.texture.get());
            _appliedTextures.emplace_back(unit, property.texture);
        }
        else if (property.unit >= 0)
        {
            pcp.apply(*property.sampler);
        }
    }
    if (composerProgram.screenFlags & Effect::UsesScreenTexture)
        applyScreenCopy(_screenTexture, false, pcp);
    if (composerProgram.screenFlags & Effect::UsesScreenDepth)
        applyScreenCopy(_screenDepth, true, pcp);
}

void ShaderComposer::applyScreenCopy(ScreenCopy& record, bool depth, const osg::Program::PerContextProgram& pcp)
{
    const unsigned unit = nextTextureUnit();
    _state->setActiveTextureUnit(unit);
    copyScreen(record, depth);
    record.sampler->set(static_cast<int>(unit));
    pcp.apply(*record.sampler);
    quvosg::applyTextureAttribute(*_state, unit, record.texture.get());
}

unsigned ShaderComposer::nextTextureUnit()
{
    if (!_freeUnitsKnown)
    {
        getFreeTextureUnits(*_state, _freeUnits);
        _freeUnitsKnown = true;
    }
    if (_freeUnits.empty())
        return static_cast<unsigned>(_state->getTextureAttributeMapList().size());
    const unsigned unit = _freeUnits.back();
    _freeUnits.pop_back();
    return unit;
}

bool ShaderComposer::stackHasUniform(const std::string& name) const
{
    for (const osg::StateSet* stateSet : _state->getStateSetStack())
        if (stateSet && stateSet->getUniform(name))
            return true;
    return false;
}

void ShaderComposer::copyScreenTexture()
{
    copyScreen(_screenTexture, false);
}

void ShaderComposer::copyScreenDepth()
{
    copyScreen(_screenDepth, true);
}

void ShaderComposer::copyScreen(ScreenCopy& record, bool depth)
{
    if (!record.texture)
    {
        record.texture = new osg::Texture2D;
        record.texture->setResizeNonPowerOfTwoHint(false);
        const osg::Texture::FilterMode filter = depth ? osg::Texture::NEAREST : osg::Texture::LINEAR;
        record.texture->setFilter(osg::Texture::MIN_FILTER, filter);
        record.texture->setFilter(osg::Texture::MAG_FILTER, filter);
        record.texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
        record.texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
        record.texture->setInternalFormat(depth ? GL_DEPTH_COMPONENT24 : GL_RGBA);
        record.texture->setSourceFormat(depth ? GL_DEPTH_COMPONENT : 0);
        record.texture->setSourceType(depth ? GL_FLOAT : 0);
        record.sampler = new osg::Uniform(depth ? "quvfx_ScreenDepth" : "quvfx_ScreenTexture", 0);
        record.frameNumber = 0;
        record.renderStage = nullptr;
    }
    const void* renderStage = quvosg::getCurrentRenderStage(*_state);
    const int frameNumber = frameNumberOf(*_state);
    if (renderStage == record.renderStage && frameNumber == record.frameNumber)
        return;
    record.renderStage = renderStage;
    record.frameNumber = frameNumber;
    quvosg::copyScreenToTexture(*_state, record.texture.get());
    ++screenCopyCount;
}

void getFreeTextureUnits(osg::State& state, std::vector<unsigned>& units)
{
    units.clear();
    const size_t tracked = state.getTextureAttributeMapList().size();
    std::vector<bool> free(tracked, true);
    for (const osg::StateSet* stateSet : state.getStateSetStack())
    {
        if (!stateSet)
            continue;
        const size_t held = std::min(tracked, stateSet->getTextureAttributeList().size());
        for (size_t unit = 0; unit < held; ++unit)
            if (stateSet->getTextureAttribute(static_cast<unsigned>(unit), osg::StateAttribute::TEXTURE))
                free[unit] = false;
    }
    for (size_t unit = 0; unit < tracked; ++unit)
        if (free[unit])
            units.push_back(static_cast<unsigned>(unit));
}

} // namespace quvfx
