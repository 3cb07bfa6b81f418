// One hover update per pointer move over a screen canvas of 500 GUI groups
// (a grid of quads over the whole window): with no hover widget, hover
// picking passes over the canvas at once; with every group a hover widget
// (a distinct hover colour marks it) it picks and updates the hover sets.
// Needs a display (xvfb-run -a).

#include "core/EventKinds.h"
#include "core/Quv.h"
#include "events/QuvEventManager.h"
#include "gui/QuvGUINode.h"
#include "scene/QuvChild.h"

#include <osg/Geode>
#include <osg/Geometry>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kGroups = 500;
constexpr int kColumns = 25;

osg::Geode* quad(float x0, float y0, float x1, float y1)
{
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const osg::Vec3& v : {osg::Vec3(x0, y0, 0), osg::Vec3(x1, y0, 0), osg::Vec3(x1, y1, 0), osg::Vec3(x0, y1, 0)})
        vertices->push_back(v);
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(osg::PrimitiveSet::QUADS, 0, 4));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode;
}

struct Setup
{
    Quv* engine = nullptr;
    std::vector<int> groups;
};

Setup& canvasOfGroups()
{
    static Setup setup = [] {
        Setup s;
        s.engine = Quv::instance(false);
        if (!s.engine->Init(0) || !s.engine->BeginRenderLoop())
        {
            std::fprintf(stderr, "The hover benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        const int canvas = s.engine->AddGUICanvas(0, -1);
        s.engine->Canvas_SetRenderScreenOrtho(canvas, 0);
        for (int i = 0; i < kGroups; ++i)
        {
            const int group = s.engine->AddGUIGroup(0, canvas);
            osg::ref_ptr<QuvChild> child = new QuvChild;
            const float x = float(i % kColumns) * 20.0f, y = float(i / kColumns) * 20.0f;
            child->setModel(quad(x, y, x + 18.0f, y + 18.0f));
            s.engine->AddNode(child.get(), 0, group);
            s.groups.push_back(group);
        }
        s.engine->BeginFrame();
        s.engine->Update();
        s.engine->Draw();
        return s;
    }();
    return setup;
}

// Marks (or unmarks) every group as a hover widget.
void setHoverWidgets(Setup& s, bool on)
{
    for (int group : s.groups)
        if (auto* node = dynamic_cast<QuvGUINode*>(s.engine->Node_Get(group)))
            node->setWantsHover(on);
}

void hoverUpdate(benchmark::State& state, bool hoverWidgets)
{
    Setup& s = canvasOfGroups();
    setHoverWidgets(s, hoverWidgets);
    s.engine->BeginFrame();
    s.engine->Update();
    s.engine->Draw();
    MouseMoveEvent move;
    int step = 0;
    for (auto _ : state)
    {
        // Across the grid, a new group under the pointer at every move.
        move.x = 0.02f + 0.96f * float(step % 97) / 97.0f;
        move.y = 0.02f + 0.96f * float(step % 89) / 89.0f;
        ++step;
        QuvEventManager::get().sendEvent(move);
    }
    setHoverWidgets(s, false);
}

void BM_HoverNoHoverWidgets(benchmark::State& state) { hoverUpdate(state, false); }
void BM_HoverAllHoverWidgets(benchmark::State& state) { hoverUpdate(state, true); }

BENCHMARK(BM_HoverNoHoverWidgets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverAllHoverWidgets)->Unit(benchmark::kMicrosecond);

} // namespace
