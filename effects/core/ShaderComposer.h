#pragma once
// quvfx::ShaderComposer: the shader composer of the graphics state the engine
// draws with (QuvGlobalState::initShaderComposer installs it once). While the
// state's shader composition is on, the state asks it for a program at every
// state change, handing over the shader components of the attributes in force
// in attribute-type order: the effect composer (type 2000) before every effect
// (10000 and up).
//
// It never hands a program back. It asks the first effect composer for the
// program of the enabled effects of the composer's pass (EffectComposer::
// getProgram) and applies it, its uniforms and its textures itself; without a
// composition it applies an empty program, which draws fixed-function. A state
// set with its own program keeps it. Within a frame it skips the work while
// the state-set stack is unchanged (only the textures are bound again); a
// program that samples the screen copies it at most once per frame and render
// stage, and composes again on every call.
//
// Drawing thread only; nothing is locked.

#include "effects/core/ComposerProgram.h"

#include <osg/Program>
#include <osg/ShaderComposer>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osg/Uniform>
#include <osg/ref_ptr>

#include <utility>
#include <vector>

namespace osg {
class State;
} // namespace osg

namespace quvfx {

class ShaderComposer : public osg::ShaderComposer
{
public:
    // A composer without a state (composes nothing).
    ShaderComposer();
    // The composer of the state, which must outlive it.
    explicit ShaderComposer(osg::State* state);
    // A fresh composer of the same state.
    ShaderComposer(const ShaderComposer& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Object(quvfx, ShaderComposer)

    // Composes and applies; always null (without a state it does nothing).
    osg::Program* getOrCreateProgram(const osg::ShaderComponents& components) override;
    // The state's own main-shader composition and program assembly are not used.
    osg::Shader* composeMain(const Shaders& shaders) override;
    void addShaderToProgram(osg::Program* program, const Shaders& shaders) override;

    // True when a program (composed or a state set's own) is in force and
    // nothing more is needed; false when the fallback is to be applied.
    bool compose(const osg::ShaderComponents& components);
    // Applies the composed program, its uniforms, textures and screen copies.
    void applyProgram(const ComposerProgram& composerProgram);
    // Whether the work of the last composition must be redone.
    bool isDirty();
    // Makes the empty program the state's default program; applies it too when asked.
    void applyFallback(bool apply);
    // Whether a state set on the stack brings its own program.
    bool hasUserProgram() const;
    // Copy what is drawn so far into the screen colour and depth textures,
    // once per frame and render stage.
    void copyScreenTexture();
    void copyScreenDepth();

    // Composition on; set by composer-enable attributes as they are applied.
    bool enabled = true;
    // Seconds spent composing since the engine last read and reset it (uniform uploads left out).
    double composeSeconds = 0.0;
    // Compositions that asked an effect composer, and screen copies made
    // (never reset; for statistics, tests and benchmarks).
    unsigned compositionCount = 0;
    unsigned screenCopyCount = 0;

protected:
    ~ShaderComposer() override;

private:
    // A screen texture with its sampler and the frame and render stage of its last copy.
    struct ScreenCopy
    {
        int frameNumber = -1;
        const void* renderStage = nullptr;
        osg::ref_ptr<osg::Texture2D> texture;
        osg::ref_ptr<osg::Uniform> sampler;
    };

    void init();
    // The next free texture unit of this composition, highest free first.
    unsigned nextTextureUnit();
    // Whether a state set on the stack has a uniform of the name.
    bool stackHasUniform(const std::string& name) const;
    void applyTextures(const ComposerProgram& composerProgram, const osg::Program::PerContextProgram& pcp);
    void applyScreenCopy(ScreenCopy& record, bool depth, const osg::Program::PerContextProgram& pcp);
    void copyScreen(ScreenCopy& record, bool depth);

    osg::State* _state = nullptr;
    osg::ref_ptr<osg::Program> _fallbackProgram;
    bool _fallbackIsDefault = false;
    int _lastFrameNumber = -1;
    std::vector<const osg::StateSet*> _lastStack;
    std::vector<std::pair<unsigned, osg::ref_ptr<osg::Texture>>> _appliedTextures;
    std::vector<Effect*> _effectList;
    std::vector<unsigned> _freeUnits;
    bool _freeUnitsKnown = false;
    ScreenCopy _screenTexture;
    ScreenCopy _screenDepth;
};

// The texture units below the number the state tracks that no state set on
// its stack binds a texture to, ascending (the list is emptied first).
void getFreeTextureUnits(osg::State& state, std::vector<unsigned>& units);

} // namespace quvfx
