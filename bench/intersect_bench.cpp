// Cost of one Quv::Scene_Intersect against a model of 200,000 triangles (a
// 1,000 by 100 grid of quads, two triangles each): the model as loaded, and
// the same model after hint 0x400 gave its geometry an intersection tree.
// Each line goes straight down through the grid at one of 64 spread points;
// flags 1 (first hit) and 0 (every hit).

#include "core/Quv.h"
#include "scene/Hints.h"
#include "scene/QuvChild.h"
#include "scene/QuvIntersectInfo.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <benchmark/benchmark.h>

#include <list>
#include <vector>

namespace {

constexpr int kColumns = 1000;
constexpr int kRows = 100;

// The grid in the scene graph's x-z plane at y 0, one unit per quad.
osg::Geode* grid()
{
    auto* vertices = new osg::Vec3Array;
    for (int row = 0; row <= kRows; ++row)
        for (int column = 0; column <= kColumns; ++column)
            vertices->push_back(osg::Vec3(float(column), 0.0f, -float(row)));
    auto* triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            const unsigned corner = unsigned(row * (kColumns + 1) + column);
            const unsigned below = corner + unsigned(kColumns + 1);
            for (unsigned index : {corner, corner + 1, below + 1, corner, below + 1, below})
                triangles->push_back(index);
        }
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(triangles);
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    return geode;
}

// The engine with the grid in two scenes: as loaded, and with its
// intersection tree; built once for the process.
struct Grids
{
    Quv* engine;
    int scenes[2];
};

const Grids& grids()
{
    static const Grids made = [] {
        Grids g{Quv::instance(false), {0, 0}};
        g.scenes[1] = g.engine->AddScene();
        for (int withTree : {0, 1})
        {
            osg::ref_ptr<osg::Node> model = grid();
            if (withTree)
                applyHint(model.get(), "", 4, 0x400);
            osg::ref_ptr<QuvChild> node = new QuvChild;
            node->setModel(model.get());
            g.engine->AddNode(node.get(), g.scenes[withTree], -1);
        }
        return g;
    }();
    return made;
}

void intersect(benchmark::State& state, int withTree, int flags)
{
    Quv& quv = *grids().engine;
    const int scene = grids().scenes[withTree];
    std::vector<osg::Vec2f> points;
    for (int i = 0; i < 64; ++i)
        points.emplace_back(0.3f + float((i * 379) % kColumns), 0.6f + float((i * 37) % kRows));
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state)
    {
        const osg::Vec2f& p = points[next++ % points.size()];
        // Facade frame: the grid's rows run along +z.
        std::list<QuvIntersectInfo> found;
        quv.Scene_Intersect(scene, found, p.x(), 5.0f, p.y(), p.x(), -5.0f, p.y(), flags);
        hits += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits_per_line"] = benchmark::Counter(double(hits) / double(state.iterations()));
}

void BM_SceneIntersectFirstHit(benchmark::State& state) { intersect(state, int(state.range(0)), 1); }
void BM_SceneIntersectAllHits(benchmark::State& state) { intersect(state, int(state.range(0)), 0); }

// Argument: 0 the model as loaded, 1 with its intersection tree.
BENCHMARK(BM_SceneIntersectFirstHit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneIntersectAllHits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
