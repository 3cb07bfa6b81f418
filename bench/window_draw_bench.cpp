// The per-frame cost of drawing N simple nodes (one shared unit-cube model,
// each node under its own transform, on a grid that fills the view) in one
// full 800 x 600 window: a whole engine frame (BeginFrame, Update, Draw)
// against osgViewer::Viewer::frame() of a plain single-threaded viewer
// drawing the same geode under N osg::MatrixTransforms with the same camera,
// projection and clear colour. No swap interval, no frame cap, glFinish after
// each swap on both sides. The "ms_per_frame" counter gives each side's time;
// the ratio engine / viewer is printed at the end. Needs a display
// (xvfb-run -a -s "-screen 0 1280x1024x24").

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "render/QuvViewer.h"
#include "scene/QuvChild.h"

#include <benchmark/benchmark.h>

#include <osg/GL>
#include <osg/MatrixTransform>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgViewer/Viewer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const int kWidth = 800;
const int kHeight = 600;
const float kEyeHeight = 1.82f; // the engine's default view stands there
const float kDistance = 20.0f;  // the grid's distance in front of the eye
const osg::Vec4 kClear(0.2f, 0.2f, 0.4f, 1.0f);

osg::Geode* unitCube()
{
    static osg::ref_ptr<osg::Geode> cube = [] {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f)));
        return geode;
    }();
    return cube.get();
}

// Position (scene-graph frame) and size of node i of n on a square grid
// spanning the vertical field of view (40 degrees) at kDistance.
void gridPlace(int i, int n, osg::Vec3& position, float& size)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float half = kDistance * std::tan(osg::DegreesToRadians(20.0f)) * 0.95f;
    const float spacing = 2.0f * half / static_cast<float>(side);
    const int row = i / side, column = i % side;
    position.set(-half + spacing * (static_cast<float>(column) + 0.5f),
                 kEyeHeight - half + spacing * (static_cast<float>(row) + 0.5f), -kDistance);
    size = spacing * 0.6f;
}

std::map<int, double>& msPerFrame(const char* side)
{
    static std::map<int, double> engine, viewer;
    return side[0] == 'e' ? engine : viewer;
}

// ---- The engine ------------------------------------------------------------------------

Quv& runningEngine()
{
    static Quv* engine = [] {
        Quv* e = Quv::instance(false);
        e->Option_Set("quv.vsync", "0", true);
        e->Option_Set("quv.max_frame_rate", "0", true);
        e->Option_Set("quv.glFinish", "1", true);
        e->Option_Set("quv.window.width", "800", true);
        e->Option_Set("quv.window.height", "600", true);
        if (!e->Init(0) || !e->BeginRenderLoop())
        {
            std::fprintf(stderr, "The window-draw benchmark needs a display (run it under xvfb-run -a).\n");
            std::exit(1);
        }
        e->Window_SetClearColor(0, kClear.r(), kClear.g(), kClear.b(), kClear.a());
        return e;
    }();
    return *engine;
}

void EngineFrame(benchmark::State& state)
{
    Quv& engine = runningEngine();
    const int n = static_cast<int>(state.range(0));
    const int scene = engine.AddScene();
    for (int i = 0; i < n; ++i)
    {
        osg::ref_ptr<QuvChild> node = new QuvChild;
        node->setModel(unitCube());
        const int id = engine.AddNode(node.get(), scene, -1);
        osg::Vec3 p;
        float size = 0.0f;
        gridPlace(i, n, p, size);
        // The facade's frame has z negated.
        engine.Node_SetTranslation(id, p.x(), p.y(), -p.z(), 0);
        engine.Node_SetScale(id, size, size, size, 0);
    }
    engine.Window_SetScene(0, scene, 3);
    QuvEngineState::get().viewer->getRenderSurface()->makeCurrent();
    for (int warm = 0; warm < 3; ++warm)
    {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    msPerFrame("engine")[n] = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = msPerFrame("engine")[n];
    engine.Window_SetScene(0, 0, 3);
}
BENCHMARK(EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The plain viewer ----------------------------------------------------------------------

void ViewerFrame(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    osg::ref_ptr<osg::Group> root = new osg::Group;
    for (int i = 0; i < n; ++i)
    {
        osg::Vec3 p;
        float size = 0.0f;
        gridPlace(i, n, p, size);
        osg::ref_ptr<osg::MatrixTransform> transform =
            new osg::MatrixTransform(osg::Matrixd::scale(size, size, size) * osg::Matrixd::translate(p));
        transform->addChild(unitCube());
        root->addChild(transform.get());
    }
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->setUndefinedScreenDetailsToDefaultScreen();
    traits->x = 0;
    traits->y = 0;
    traits->width = kWidth;
    traits->height = kHeight;
    traits->windowDecoration = false;
    traits->doubleBuffer = true;
    traits->vsync = false;
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context)
    {
        state.SkipWithError("no graphics context");
        return;
    }
    osgViewer::Viewer viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setReleaseContextAtEndOfFrameHint(false);
    viewer.setSceneData(root.get());
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(context.get());
    camera->setViewport(0, 0, kWidth, kHeight);
    camera->setClearColor(kClear);
    camera->setProjectionMatrixAsPerspective(40.0, static_cast<double>(kWidth) / kHeight, 0.1, 1000.0);
    camera->setViewMatrixAsLookAt(osg::Vec3(0, kEyeHeight, 0), osg::Vec3(0, kEyeHeight, -1), osg::Vec3(0, 1, 0));
    viewer.realize();
    for (int warm = 0; warm < 3; ++warm)
    {
        viewer.frame();
        glFinish();
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        viewer.frame();
        glFinish();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    msPerFrame("viewer")[n] = 1000.0 * seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = msPerFrame("viewer")[n];
}
BENCHMARK(ViewerFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& entry : msPerFrame("engine"))
    {
        const auto viewer = msPerFrame("viewer").find(entry.first);
        if (viewer != msPerFrame("viewer").end() && viewer->second > 0.0)
            std::printf("N = %5d: engine %.3f ms, viewer %.3f ms, engine / viewer %.2f\n", entry.first, entry.second,
                        viewer->second, entry.second / viewer->second);
    }
    benchmark::Shutdown();
    return 0;
}
