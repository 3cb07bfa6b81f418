// View movement: one collision step (a wall ahead, a floor, a step beside)
// in a world of 1,000 and 10,000 boxes, and the view manager moving 1,000
// views without collision on one UPDATE_EVENT.

#include "core/EventKinds.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

osg::Node* box(float x, float y, float z, float sx, float sy, float sz)
{
    osg::Geode* geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(x, y, z), sx, sy, sz)));
    return geode;
}

// The world: a floor, a wall 0.1 ahead of the eye, a low step to the right,
// and count small boxes scattered on a grid around them (scene-graph frame).
osg::ref_ptr<QuvScene> makeScene(int count)
{
    osg::ref_ptr<QuvScene> scene = new QuvScene;
    osg::Group* world = scene->GetWorldRoot();
    world->addChild(box(0, -0.5f, 0, 1000, 1, 1000));
    world->addChild(box(0, 1, -0.6f, 10, 10, 1));
    world->addChild(box(1.5f, 0.15f, 0, 2, 0.3f, 2));
    const int side = int(std::ceil(std::sqrt(double(count))));
    for (int i = 0; i < count; ++i)
        world->addChild(box(float(i % side) * 4 - side * 2, 0.5f, float(i / side) * 4 + 3, 1, 1, 1));
    return scene;
}

void CollisionStep(benchmark::State& state)
{
    osg::ref_ptr<QuvScene> scene = makeScene(int(state.range(0)));
    osg::ref_ptr<QuvView> view = new QuvView;
    view->SetScene(scene.get(), 3);
    for (auto _ : state)
    {
        state.PauseTiming();
        view->SetCollision(false);
        view->SetTranslation(0, 1.82f, 0, 0, 0, false);
        view->SetVelocity(1, 0, 1, 1);
        view->SetCollision(true);
        state.ResumeTiming();
        view->UpdateMovement(0.1);
    }
    state.SetLabel("us per step");
}
BENCHMARK(CollisionStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void MoveViewsWithoutCollision(benchmark::State& state)
{
    QuvIDTable<QuvView> views;
    for (int i = 0; i < 1000; ++i)
    {
        osg::ref_ptr<QuvView> view = new QuvView;
        view->SetVelocity(0.1f * float(i % 7), 0, 1, 1);
        view->SetRotationAxisAngle(0, 1, 0, float(i), 2, 0);
        views.addObject(view.get());
    }
    osg::ref_ptr<QuvViewManager> manager = new QuvViewManager(&views);
    int frame = 0;
    for (auto _ : state)
    {
        ++frame;
        manager->handleEvent(UpdateEvent(frame, 0.016, frame * 0.016));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(MoveViewsWithoutCollision)->Unit(benchmark::kMicrosecond);

} // namespace
