// One simulation step of a particle system holding 1,000, 10,000 and 100,000
// live particles: a time-rate emitter, a cone shooter, a start state and
// colour, size and force lifetimes, as an effect of a model would carry.
// Sorting 10,000 of them for a camera that turns a little every frame, within
// the sort's budget of 1 ms. The frame time of 10,000 drawn particles, in
// storage order and sorted (needs a display: xvfb-run -a).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <osg/MatrixTransform>
#include <osg/Viewport>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

#include "anim/particles/ParticleEmitters.h"
#include "anim/particles/ParticleLifetimes.h"
#include "anim/particles/ParticleShooters.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleSystemDrawable.h"
#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "scene/QuvChild.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kLifetime = 4.0;

// A steady state of count live particles: they are born as fast as they die.
osg::ref_ptr<quvfx::ParticleSystem> steadySystem(int count)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
    system->setMaxParticles(static_cast<unsigned>(count));
    auto* rate = new quvfx::ParticleTimeRateEmitter;
    rate->Rate.setConstant(count / kLifetime);
    system->addProcessor(rate);
    system->addProcessor(new quvfx::ParticleConeShooter);
    auto* start = new quvfx::ParticleStartState;
    start->Lifetime.setConstant(kLifetime);
    start->Speed.Mode = quvfx::ParticleValue::RandomBetweenConstants;
    start->Speed.Value1 = 1.0;
    start->Speed.Value2 = 3.0;
    system->addProcessor(start);
    auto* fade = new quvfx::ParticleColorLifetime;
    fade->ColorMode = quvfx::ParticleLifetime::Multiply;
    fade->Color.Gradient1.addAlphaKey(1.0, 0.0f);
    system->addProcessor(fade);
    auto* grow = new quvfx::ParticleSizeLifetime;
    grow->SizeMode = quvfx::ParticleLifetime::Multiply;
    grow->Size.Curve1.addKey(1.0, 3.0);
    system->addProcessor(grow);
    auto* gravity = new quvfx::ParticleForceLifetime;
    gravity->Force.set(0.0f, 0.0f, -9.81f);
    system->addProcessor(gravity);
    system->setTime(kLifetime);
    return system;
}

void BM_ParticleStep(benchmark::State& state)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = steadySystem(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        system->advance(kFrame);
        benchmark::DoNotOptimize(system->getVertexData().data());
    }
    state.counters["live"] = system->getNumLiveParticles();
}
BENCHMARK(BM_ParticleStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The share of neighbouring pairs of the index list that stand farthest first.
double sortedShare(const quvfx::ParticleSystemDrawable& drawable, const quvfx::ParticleSystem& system,
                   const osg::Vec3& eye)
{
    const osg::UIntArray* indices = drawable.getIndices();
    if (!indices || indices->size() < 2)
        return 1.0;
    const unsigned stride = system.getVertexStride();
    auto distance = [&](unsigned index) {
        const auto* p = reinterpret_cast<const float*>(system.getVertexData().data() + stride * index);
        return (osg::Vec3(p[0], p[1], p[2]) - eye).length2();
    };
    std::size_t inOrder = 0;
    for (std::size_t i = 1; i < indices->size(); ++i)
        inOrder += distance((*indices)[i - 1]) >= distance((*indices)[i]) ? 1 : 0;
    return static_cast<double>(inOrder) / static_cast<double>(indices->size() - 1);
}

// A camera 20 units from the system turning round it by 0.5 degrees a frame;
// each frame culls the system once, which sorts its drawable for that camera.
void BM_ParticleSortTurningCamera(benchmark::State& state)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = steadySystem(10000);
    system->setSortMode(1);
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    osg::ref_ptr<osgUtil::CullVisitor> visitor = new osgUtil::CullVisitor;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    osg::ref_ptr<osgUtil::StateGraph> graph = new osgUtil::StateGraph;
    visitor->setFrameStamp(stamp.get());
    visitor->setStateGraph(graph.get());
    visitor->setRenderStage(stage.get());
    visitor->pushViewport(new osg::Viewport(0, 0, 1280, 1024));
    visitor->pushProjectionMatrix(new osg::RefMatrix(osg::Matrix::perspective(45.0, 1.25, 0.1, 1000.0)));
    unsigned frame = 0;
    osg::Vec3 eye;
    double share = 0.0;
    for (auto _ : state)
    {
        const double angle = osg::DegreesToRadians(0.5 * frame);
        eye.set(20.0f * static_cast<float>(std::sin(angle)), 2.0f, 20.0f * static_cast<float>(std::cos(angle)));
        visitor->pushModelViewMatrix(new osg::RefMatrix(osg::Matrix::lookAt(eye, osg::Vec3(), osg::Vec3(0, 1, 0))),
                                     osg::Transform::ABSOLUTE_RF);
        stamp->setFrameNumber(++frame);
        system->accept(*visitor);
        visitor->popModelViewMatrix();
        state.PauseTiming();
        share += sortedShare(*system->getSortedDrawables().front(), *system, eye);
        // As a scene view starts each frame: empty render lists.
        graph->clean();
        stage->reset();
        visitor->reset();
        visitor->setRenderStage(stage.get());
        visitor->pushViewport(new osg::Viewport(0, 0, 1280, 1024));
        visitor->pushProjectionMatrix(new osg::RefMatrix(osg::Matrix::perspective(45.0, 1.25, 0.1, 1000.0)));
        state.ResumeTiming();
    }
    // How far the sort got in the frame's budget: 1 is fully sorted.
    state.counters["sorted"] = benchmark::Counter(share, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ParticleSortTurningCamera)->Unit(benchmark::kMicrosecond);

// The engine with 10,000 standing particles 20 units ahead of the view.
quvfx::ParticleSystem& drawnSystem()
{
    static osg::ref_ptr<quvfx::ParticleSystem> system = [] {
        Quv* engine = Quv::instance(false);
        if (!engine->Init(0) || !engine->BeginRenderLoop())
        {
            std::fprintf(stderr, "The drawing case needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        QuvGlobalState::get().initShaderComposer();
        osg::ref_ptr<quvfx::ParticleSystem> made = steadySystem(10000);
        made->setPaused(true);
        osg::ref_ptr<osg::MatrixTransform> place = new osg::MatrixTransform(osg::Matrix::translate(0, 0, -20));
        place->addChild(made.get());
        osg::ref_ptr<QuvChild> node = new QuvChild;
        node->setModel(place.get());
        engine->AddNode(node.get(), 0, -1);
        return made;
    }();
    return *system;
}

void BM_ParticleDrawFrame(benchmark::State& state)
{
    quvfx::ParticleSystem& system = drawnSystem();
    system.setSortMode(static_cast<int>(state.range(0)));
    Quv& engine = *Quv::instance(false);
    const auto frame = [&engine] {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    };
    // The first frames compose and link the program.
    for (int i = 0; i < 10; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["drawn"] = system.getNumDrawnParticles();
}
// 0: storage order; 1: sorted for the window's camera.
BENCHMARK(BM_ParticleDrawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
