// Frame time with 8 render nodes of 512 x 512 rendering a small world, each
// watching a quad that lies behind the eye (never drawn), with auto-cull off
// (every node renders) and on (every node is skipped). Needs a display
// (xvfb-run -a -s "-screen 0 1280x1024x24").

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "scene/QuvChild.h"

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osg/Texture2D>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr int kRenderNodes = 8;

int addShape(Quv& engine, osg::Shape* shape, int scene, float x, float y, float z)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(shape));
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(geode.get());
    const int id = engine.AddNode(node.get(), scene, -1);
    engine.Node_SetTranslation(id, x, y, z, 0);
    return id;
}

struct World
{
    Quv* engine = nullptr;
    // Each render node with the quad it watches.
    std::vector<std::pair<int, int>> renderNodes;
};

World& world()
{
    static World w = [] {
        World made;
        Quv* e = Quv::instance(false);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The auto-cull benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        made.engine = e;
        const int rendered = e->AddScene();
        for (int i = 0; i < 100; ++i)
            addShape(*e, new osg::Sphere(osg::Vec3(), 0.3f), rendered, float(i % 10 - 5), float(i / 10 - 5), 10.0f);
        for (int i = 0; i < kRenderNodes; ++i)
        {
            // Behind the eye: the watched quad is never culled in.
            const int watched = addShape(*e, new osg::Box(osg::Vec3(), 0.5f), 0, float(i), 1.82f, -10.0f);
            const int node = e->AddRenderNode(0);
            e->RenderNode_SetScene(node, rendered, false);
            e->RenderNode_SetViewport(node, 0, 0, 512, 512);
            osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D;
            texture->setTextureSize(512, 512);
            texture->setInternalFormat(GL_RGBA);
            osg::ref_ptr<QuvTexture> handle = new QuvTexture;
            handle->SetTexture(texture.get());
            const int textureId = QuvEngineState::get().context().textures.addObject(handle.get());
            e->RenderNode_SetRenderTexture(node, textureId, 0, -1, 0);
            made.renderNodes.push_back({node, watched});
        }
        return made;
    }();
    return w;
}

void frames(benchmark::State& state, bool autoCull)
{
    World& w = world();
    Quv& engine = *w.engine;
    for (const auto& [node, watched] : w.renderNodes)
    {
        engine.RenderNode_SetAutoCullMode(node, autoCull ? 1 : 0);
        engine.RenderNode_AddAutoCullNode(node, watched);
    }
    for (auto _ : state)
    {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    }
}

void BM_RenderNodesAutoCullOff(benchmark::State& state) { frames(state, false); }
void BM_RenderNodesAutoCullOn(benchmark::State& state) { frames(state, true); }

BENCHMARK(BM_RenderNodesAutoCullOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderNodesAutoCullOn)->Unit(benchmark::kMillisecond);

} // namespace
