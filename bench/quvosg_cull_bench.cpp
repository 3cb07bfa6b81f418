// Cull time of a 1,000-node graph through a quvosg::SceneView: with and
// without the window root's built-in uniforms, and with the transforms above
// the models as passive transforms at identity versus plain matrix transforms.
//
// Run by hand (not part of the tests):
//   build/bin/quv_bench_quvosg_cull

#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/PassiveMatrixTransform.h"
#include "render/quvosg/SceneView.h"

#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>

#include <benchmark/benchmark.h>

namespace {

const int kTransforms = 250;
const int kModelsPerTransform = 3;  // 250 transforms + 750 geodes = 1,000 nodes

osg::ref_ptr<osg::Group> buildGraph(bool passive)
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    for (int t = 0; t < kTransforms; ++t)
    {
        osg::ref_ptr<osg::MatrixTransform> transform =
            passive ? new quvosg::PassiveMatrixTransform : new osg::MatrixTransform;
        for (int m = 0; m < kModelsPerTransform; ++m)
        {
            osg::ref_ptr<osg::Geode> geode = new osg::Geode;
            // Spread over the view so that nothing is culled away.
            geode->addDrawable(new osg::ShapeDrawable(
                new osg::Sphere(osg::Vec3((t % 25) - 12.0f, (t / 25) - 5.0f + m * 0.3f, -40.0f), 0.2f)));
            transform->addChild(geode.get());
        }
        root->addChild(transform.get());
    }
    return root;
}

void BM_Cull(benchmark::State& state)
{
    const bool uniforms = state.range(0) != 0;
    const bool passive = state.range(1) != 0;
    osg::ref_ptr<quvosg::SceneView> view = new quvosg::SceneView;
    osg::ref_ptr<osg::FrameStamp> frameStamp = new osg::FrameStamp;
    view->setViewport(0, 0, 1280, 1024);
    view->setProjectionMatrixAsPerspective(60.0, 1.25, 1.0, 1000.0);
    view->setFrameStamp(frameStamp.get());
    osg::ref_ptr<osg::Group> root = buildGraph(passive);
    if (uniforms)
        root->setCullCallback(new quvosg::GlobalAttributesCullCallback(3));
    view->setSceneData(root.get());
    for (auto _ : state)
    {
        frameStamp->setFrameNumber(frameStamp->getFrameNumber() + 1);
        view->cull();
        benchmark::DoNotOptimize(view->getRenderStage());
    }
}

BENCHMARK(BM_Cull)
    ->ArgNames({"uniforms", "passive"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace
