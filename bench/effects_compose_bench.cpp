// Cost of a composition request: a program-cache hit (the same effect list
// again) and a miss that composes 50 units into the templates (the program
// cache emptied before every request; the texts then hit the shader cache).
// With a display (xvfb-run -a), the cost of applying one drawable's state set
// under a stack that does not change, as a render leaf does, with the shader
// composer installed and without composition: the composer is asked on every
// apply and finds nothing to do but bind the effect's texture again.

#include "core/QuvTempGLWindow.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposer.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShaderComposer.h"
#include "platform/x11/X11Display.h"

#include <benchmark/benchmark.h>

#include <osg/FrameStamp>
#include <osg/GraphicsContext>
#include <osg/State>
#include <osg/Uniform>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kComposer = "Composer Bench {\nDefineMode Lighting\n"
                              "Vertex {\nBEGIN\nvoid main() { gl_Position = ftransform(); }\nEND\n}\n"
                              "Fragment {\nBEGIN\nvoid main() {\nvec4 c = vec4(1.0);\n<Material>\n<FinalColor>\n"
                              "gl_FragColor = c;\n}\nEND\n}\n}\n";

struct Setup
{
    osg::ref_ptr<quvfx::EffectComposer> composer;
    std::vector<osg::ref_ptr<quvfx::Effect>> effects;
    std::vector<quvfx::Effect*> list;

    // Five effects of their own Type with ten units each (a uniform and a line per unit).
    Setup()
    {
        std::istringstream composerText(kComposer);
        composer = quvfx::readComposer(composerText, "<composer string>");
        for (int e = 0; e < 5; ++e)
        {
            std::string text = "Effect {\nType BenchType" + std::to_string(e) + "\n";
            text += "Float Amount" + std::to_string(e) + " { value 0.5 }\nShader {\n";
            for (int u = 0; u < 10; ++u)
                text += "BEGIN " + std::string(u % 2 ? "Material " : "FinalColor ") + std::to_string(u) +
                        "\nc.rgb *= Amount" + std::to_string(e) + " + osg_FrameTime * " + std::to_string(u) +
                        ".0;\nEND\n";
            text += "}\n}\n";
            std::istringstream in(text);
            effects.push_back(quvfx::Effect::read(in, "<effect string>"));
            list.push_back(effects.back().get());
        }
    }
};

void BM_ProgramCacheHit(benchmark::State& state)
{
    Setup setup;
    setup.composer->getProgram(nullptr, setup.list);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.composer->getProgram(nullptr, setup.list));
}
BENCHMARK(BM_ProgramCacheHit);

void BM_CompositionOf50Units(benchmark::State& state)
{
    Setup setup;
    for (auto _ : state)
    {
        setup.composer->clearPrograms();
        benchmark::DoNotOptimize(setup.composer->getProgram(nullptr, setup.list));
    }
}
BENCHMARK(BM_CompositionOf50Units);

const char* const kTexturedEffect = "Effect Tinted {\nFloat Amt { value 0.5 }\n"
                                    "Texture2D Tint { color 0.0 1.0 0.0 }\nShader {\nBEGIN Material\n"
                                    "c *= texture2D(Tint, vec2(0.5));\nEND\nBEGIN FinalColor\n"
                                    "c.rgb *= Amt;\nEND\n}\n}\n";

// A GL context of its own with a state and a shader composer; the stack holds
// the composer and an effect with a uniform and a texture, the leaf a colour
// uniform of its own, as a drawable's state set would.
struct GLSetup
{
    std::unique_ptr<QuvTempGLWindow> window;
    osg::ref_ptr<osg::State> state;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    osg::ref_ptr<quvfx::ShaderComposer> shaderComposer;
    osg::ref_ptr<quvfx::EffectComposerAttribute> composer;
    osg::ref_ptr<quvfx::EffectAttribute> effect;
    osg::ref_ptr<osg::StateSet> stack = new osg::StateSet;
    osg::ref_ptr<osg::StateSet> leaf = new osg::StateSet;

    GLSetup()
    {
        if (!quv::x11::display())
            return;
        window = std::make_unique<QuvTempGLWindow>();
        if (!window->hasContext())
        {
            window.reset();
            return;
        }
        state = new osg::State;
        state->setContextID(osg::GraphicsContext::createNewContextID());
        state->initializeExtensionProcs();
        state->setFrameStamp(stamp.get());
        shaderComposer = new quvfx::ShaderComposer(state.get());
        state->setShaderComposer(shaderComposer.get());
        composer = quvfx::EffectCache::instance().getComposer(kComposer);
        effect = quvfx::EffectCache::instance().getEffect(kTexturedEffect);
        composer->setOnStateSet(stack.get(), osg::StateAttribute::ON);
        effect->setOnStateSet(stack.get(), osg::StateAttribute::ON);
        leaf->addUniform(new osg::Uniform("quv_Colour", osg::Vec4(1.0f, 0.5f, 0.25f, 1.0f)));
    }
};

GLSetup& glSetup()
{
    static GLSetup setup;
    return setup;
}

void applyUnderUnchangedStack(benchmark::State& state, bool composition)
{
    GLSetup& gl = glSetup();
    if (!gl.window)
    {
        state.SkipWithError("needs a display (xvfb-run -a)");
        return;
    }
    gl.state->setShaderCompositionEnabled(composition);
    gl.state->pushStateSet(gl.stack.get());
    gl.state->apply(gl.leaf.get());
    const unsigned compositions = gl.shaderComposer->compositionCount;
    for (auto _ : state)
        gl.state->apply(gl.leaf.get());
    // Nothing composes again while the stack stays.
    state.counters["compositions"] = static_cast<double>(gl.shaderComposer->compositionCount - compositions);
    gl.state->popAllStateSets();
    gl.state->apply();
}

void BM_StateSetUnderUnchangedStack(benchmark::State& state) { applyUnderUnchangedStack(state, true); }
BENCHMARK(BM_StateSetUnderUnchangedStack);

void BM_StateSetUnderUnchangedStackWithoutComposition(benchmark::State& state)
{
    applyUnderUnchangedStack(state, false);
}
BENCHMARK(BM_StateSetUnderUnchangedStackWithoutComposition);

} // namespace
