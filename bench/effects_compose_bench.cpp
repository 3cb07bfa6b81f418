// Cost of a composition request: a program-cache hit (the same effect list
// again) and a miss that composes 50 units into the templates (the program
// cache emptied before every request; the texts then hit the shader cache).

#include "effects/core/EffectComposer.h"

#include <benchmark/benchmark.h>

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

} // namespace
