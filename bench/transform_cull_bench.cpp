// Cost of culling 10,000 node transforms in a grid before the eye: identity
// transforms (culled as plain groups), simple ones (one matrix
// pre-multiplication each) and y-axis billboards (the full local-matrix path).
// The grid shares one small geode, so the figures are the transforms' own.

#include "render/quvosg/SceneView.h"
#include "scene/QuvTransform.h"

#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/ShapeDrawable>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 100; // 100 x 100 transforms

enum class Kind { Identity, Simple, Billboard };

osg::ref_ptr<osg::Group> makeGrid(Kind kind)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 0.5f)));
    osg::ref_ptr<osg::Group> root = new osg::Group;
    for (int i = 0; i < kSide * kSide; ++i)
    {
        osg::ref_ptr<QuvTransform> transform = new QuvTransform;
        if (kind != Kind::Identity)
            transform->setPosition(float(i % kSide) - kSide / 2, 0.0f, -float(i / kSide), 0);
        if (kind == Kind::Billboard)
            transform->setBillboardMode(QuvTransform::YAXIS_BILLBOARD);
        transform->getMatrix(0);
        transform->addChild(geode);
        root->addChild(transform);
    }
    return root;
}

void cullGrid(benchmark::State& state, Kind kind)
{
    osg::ref_ptr<quvosg::SceneView> sceneView = new quvosg::SceneView;
    sceneView->setSceneData(makeGrid(kind));
    sceneView->setFrameStamp(new osg::FrameStamp);
    sceneView->setViewport(0, 0, 1280, 1024);
    sceneView->setProjectionMatrixAsPerspective(60.0, 1.25, 0.5, 500.0);
    // The origin, where identity transforms hold their geode, is in view too.
    sceneView->setViewMatrixAsLookAt(osg::Vec3(0, 10, 30), osg::Vec3(0, 0, -20), osg::Vec3(0, 1, 0));
    for (auto _ : state)
    {
        sceneView->cull();
        benchmark::DoNotOptimize(sceneView->getRenderStage());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_CullIdentityTransforms(benchmark::State& state) { cullGrid(state, Kind::Identity); }
void BM_CullSimpleTransforms(benchmark::State& state) { cullGrid(state, Kind::Simple); }
void BM_CullBillboardTransforms(benchmark::State& state) { cullGrid(state, Kind::Billboard); }

BENCHMARK(BM_CullIdentityTransforms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullSimpleTransforms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CullBillboardTransforms)->Unit(benchmark::kMillisecond);

} // namespace
