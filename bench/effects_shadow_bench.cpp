// Frame time of a composed scene of 1,000 box casters over a floor, lit by one
// light: a directional light without shadows, with a depth-map shadow pass
// of 512 texels, and a point light with its six-face cube pass of 512 texels.
// Needs a display (xvfb-run -a).

#include "bench/SceneComposer.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/builtin/DepthMapTechnique.h"
#include "effects/builtin/Light.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "scene/QuvChild.h"
#include "scene/QuvLight.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kCasters = 1000;
constexpr int kShadowSize = 512;

struct World
{
    Quv* engine = nullptr;
    int directional = -1;
    int point = -1;
};

int addShape(Quv& engine, osg::Shape* shape)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(shape));
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(geode.get());
    return engine.AddNode(node.get(), 0, -1);
}

int addLight(Quv& engine, float x, float y, float z, float w)
{
    const int light = engine.AddLight(0, 0, -1);
    engine.Light_SetPosition(light, x, y, z, w);
    engine.Light_SetEnabled(light, false);
    return light;
}

World& world()
{
    static World w = [] {
        World made;
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The shadow benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        made.engine = e;
        quvbench::installSceneComposer(e->Scene_Get(0)->GetWorldRoot()->getOrCreateStateSet());
        e->Light_SetEnabled(e->View_GetHeadLight(0), false);
        // A floor, and casters in a 10 x 10 x 10 block ahead of the eye.
        addShape(*e, new osg::Box(osg::Vec3(0.0f, -2.0f, -15.0f), 30.0f, 0.1f, 30.0f));
        for (int i = 0; i < kCasters; ++i)
            addShape(*e, new osg::Box(osg::Vec3(float(i % 10) - 4.5f, float(i / 10 % 10) * 0.6f - 1.0f,
                                                -10.0f - float(i / 100)),
                                      0.2f));
        made.directional = addLight(*e, 0.3f, 1.0f, 0.2f, 0.0f);
        made.point = addLight(*e, 0.0f, 6.0f, 15.0f, 1.0f);
        return made;
    }();
    return w;
}

// Frames with only the light on, its shadows in the mode.
void frames(benchmark::State& state, bool point, int shadowMode)
{
    World& w = world();
    Quv& engine = *w.engine;
    const int light = point ? w.point : w.directional;
    engine.Light_SetEnabled(w.directional, !point);
    engine.Light_SetEnabled(w.point, point);
    engine.Light_SetShadowMode(light, shadowMode);
    quvfx::Light* effectLight = dynamic_cast<QuvLight*>(engine.Node_Get(light))->getEffectLight();
    effectLight->setShadowSize(kShadowSize);
    const auto frame = [&engine] {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    };
    // The first frames build the maps and compile the programs and the geometry.
    for (int i = 0; i < 10; ++i)
        frame();
    const auto* technique = dynamic_cast<const quvshadow::DepthMapTechnique*>(effectLight->getShadowTechnique());
    const unsigned context = QuvEngineState::get().viewer->getState()->getContextID();
    int passes = 0;
    for (auto _ : state)
    {
        const int before = technique ? technique->getLastFrame(context) : 0;
        frame();
        passes += technique && technique->getLastFrame(context) != before ? 1 : 0;
    }
    // Shadow passes per frame: 1 with shadows on.
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    engine.Light_SetShadowMode(light, 0);
}

void BM_DirectionalLightNoShadow(benchmark::State& state) { frames(state, false, 0); }
void BM_DirectionalLightShadowPass(benchmark::State& state) { frames(state, false, 1); }
void BM_PointLightNoShadow(benchmark::State& state) { frames(state, true, 0); }
void BM_PointLightCubeShadowPass(benchmark::State& state) { frames(state, true, 1); }

BENCHMARK(BM_DirectionalLightNoShadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectionalLightShadowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointLightNoShadow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointLightCubeShadowPass)->Unit(benchmark::kMillisecond);

} // namespace
