// The per-frame cost of drawing N simple nodes (one shared unit-cube model,
// each node under its own transform, on a grid that fills the view) in one
// full 800 x 600 window: a whole engine frame (BeginFrame, Update, Draw)
// against osgViewer::Viewer::frame() of a plain single-threaded viewer
// drawing the same geode under N osg::MatrixTransforms with the same camera,
// projection and clear colour. No swap interval, no frame cap, glFinish after
// each swap on both sides. A third side is the engine with the scene composer
// installed on the scene (the same cubes lit through composed shaders); it is
// set against the same plain viewer with its default lighting, and recorded
// only.
//
// Each side runs in a process of its own (this program started again with
// --side), so no side inherits another's window, context or driver state.
// The first pair draws N = 1,000 once and compares the number of covered
// pixels (those not of the clear colour) read back from each; they must agree
// within 1 % or nothing is timed. Then every round times the three sides at
// every N, rotating which goes first, and the best of the rounds is printed.
// Every side pins the allocator's thresholds: the GL driver allocates and
// frees large blocks every frame, and with glibc's sliding thresholds whether
// those pages go back to the system (and fault in again next frame) depends
// on what the process freed before, which made one side several times slower
// than the other for reasons that are neither's drawing.
// Needs a display (xvfb-run -a -s "-screen 0 1280x1024x24").
//
//   quv_bench_window_draw [--rounds=R] [--benchmark_min_time=S]
//   quv_bench_window_draw --side=engine|composer|viewer --nodes=N [--count-only]   (one side, as the rounds run it)

#include "bench/SceneComposer.h"
#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "render/QuvScene.h"
#include "render/QuvViewer.h"
#include "scene/QuvChild.h"

#include <benchmark/benchmark.h>

#include <osg/GL>
#include <osg/MatrixTransform>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgViewer/Viewer>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

const int kWidth = 800;
const int kHeight = 600;
const float kEyeHeight = 1.82f; // the engine's default view stands there
const float kDistance = 20.0f;  // the grid's distance in front of the eye
const osg::Vec4 kClear(0.2f, 0.2f, 0.4f, 1.0f);
const int kNodeCounts[] = {100, 1000, 10000, 30000};
const int kCheckedNodes = 1000;
const double kCoverageTolerance = 0.01;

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

// The pixels of the current context's finished back buffer whose colour is
// not the clear colour (each channel within 2 of it counts as clear).
long coveredPixels()
{
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const int clear[3] = {static_cast<int>(std::lround(kClear.r() * 255.0f)),
                          static_cast<int>(std::lround(kClear.g() * 255.0f)),
                          static_cast<int>(std::lround(kClear.b() * 255.0f))};
    long covered = 0;
    for (std::size_t pixel = 0; pixel < rgba.size(); pixel += 4)
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(rgba[pixel + channel] - clear[channel]) > 2)
            {
                ++covered;
                break;
            }
    return covered;
}

// One side of the comparison, set up with its N nodes and warmed up.
struct Side
{
    std::function<void()> frame;         // one whole frame, glFinish included
    std::function<long()> coveredPixels; // draws one frame and counts its covered pixels
    std::function<void()> close;         // ends the side's drawing and frees it
};

// ---- The engine ------------------------------------------------------------------------

// Counts the covered pixels at the pre-swap event, while the context is
// current and the frame complete (after the swap the back buffer is undefined).
class CoverageAtPreSwap : public quv::EventHandler
{
public:
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override { covered = coveredPixels(); }
    long covered = -1;
};

Side engineSide(int n, bool composed)
{
    Quv* engine = Quv::instance(false);
    engine->Option_Set("quv.vsync", "0", true);
    engine->Option_Set("quv.max_frame_rate", "0", true);
    engine->Option_Set("quv.glFinish", "1", true);
    engine->Option_Set("quv.window.width", "800", true);
    engine->Option_Set("quv.window.height", "600", true);
    if (!engine->Init(0) || !engine->BeginRenderLoop())
    {
        std::fprintf(stderr, "The window-draw benchmark needs a display (run it under xvfb-run -a).\n");
        std::exit(1);
    }
    engine->Window_SetClearColor(0, kClear.r(), kClear.g(), kClear.b(), kClear.a());
    const int scene = engine->AddScene();
    if (composed)
        quvbench::installSceneComposer(engine->Scene_Get(scene)->GetWorldRoot()->getOrCreateStateSet());
    for (int i = 0; i < n; ++i)
    {
        osg::ref_ptr<QuvChild> node = new QuvChild;
        node->setModel(unitCube());
        const int id = engine->AddNode(node.get(), scene, -1);
        osg::Vec3 p;
        float size = 0.0f;
        gridPlace(i, n, p, size);
        // The facade's frame has z negated.
        engine->Node_SetTranslation(id, p.x(), p.y(), -p.z(), 0);
        engine->Node_SetScale(id, size, size, size, 0);
    }
    engine->Window_SetScene(0, scene, 3);
    QuvEngineState::get().viewer->getRenderSurface()->makeCurrent();
    Side side;
    side.frame = [engine] {
        engine->BeginFrame();
        engine->Update();
        engine->Draw();
    };
    side.coveredPixels = [engine, frame = side.frame] {
        osg::ref_ptr<CoverageAtPreSwap> coverage = new CoverageAtPreSwap;
        QuvEventManager::get().addHandler(PRE_SWAP_EVENT, coverage.get(), 0);
        frame();
        QuvEventManager::get().removeHandler(coverage.get());
        return coverage->covered;
    };
    side.close = [engine] {
        engine->EndRenderLoop();
        Quv::instance(true);
    };
    return side;
}

// ---- The plain viewer ----------------------------------------------------------------------

// Counts the covered pixels once the camera has drawn, before the swap.
class CoverageAfterDraw : public osg::Camera::DrawCallback
{
public:
    void operator()(osg::RenderInfo&) const override { covered = coveredPixels(); }
    mutable long covered = -1;
};

Side viewerSide(int n)
{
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
        std::fprintf(stderr, "The window-draw benchmark needs a display (run it under xvfb-run -a).\n");
        std::exit(1);
    }
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer->setReleaseContextAtEndOfFrameHint(false);
    viewer->setSceneData(root.get());
    osg::Camera* camera = viewer->getCamera();
    camera->setGraphicsContext(context.get());
    camera->setViewport(0, 0, kWidth, kHeight);
    camera->setClearColor(kClear);
    camera->setProjectionMatrixAsPerspective(40.0, static_cast<double>(kWidth) / kHeight, 0.1, 1000.0);
    camera->setViewMatrixAsLookAt(osg::Vec3(0, kEyeHeight, 0), osg::Vec3(0, kEyeHeight, -1), osg::Vec3(0, 1, 0));
    viewer->realize();
    Side side;
    side.frame = [viewer] {
        viewer->frame();
        glFinish();
    };
    side.coveredPixels = [camera, frame = side.frame] {
        osg::ref_ptr<CoverageAfterDraw> coverage = new CoverageAfterDraw;
        camera->setFinalDrawCallback(coverage.get());
        frame();
        camera->setFinalDrawCallback(nullptr);
        return coverage->covered;
    };
    side.close = [] {};
    return side;
}

// ---- One side in this process -------------------------------------------------------------

// Keeps the time per frame of the last (the timed) run instead of printing it.
class LastRun : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        if (!runs.empty() && !runs.back().error_occurred)
            msPerFrame = runs.back().GetAdjustedRealTime();
    }
    double msPerFrame = -1.0;
};

// Prints "covered <pixels>" and, unless countOnly, "ms_per_frame <ms>".
int runSide(const std::string& name, int n, bool countOnly)
{
    // The highest values glibc's sliding thresholds can reach (the mmap
    // threshold's ceiling on 64-bit, trimming at twice it); setting them stops
    // the sliding.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    Side side = name == "viewer" ? viewerSide(n) : engineSide(n, name == "composer");
    for (int warm = 0; warm < 3; ++warm)
        side.frame();
    std::printf("covered %ld\n", side.coveredPixels());
    std::fflush(stdout);
    if (countOnly)
    {
        side.close();
        return 0;
    }
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&side](benchmark::State& state) {
                                     for (auto _ : state)
                                         side.frame();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    LastRun reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    side.close();
    std::printf("ms_per_frame %.6f\n", reporter.msPerFrame);
    std::fflush(stdout);
    return reporter.msPerFrame > 0.0 ? 0 : 1;
}

// ---- The comparison: each side in its own process ------------------------------------------

struct SideResult
{
    bool ok = false;
    long covered = -1;
    double msPerFrame = -1.0;
};

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

SideResult runChild(const std::string& program, const std::string& side, int n, bool countOnly,
                    const std::vector<std::string>& passOn)
{
    std::string command = quoted(program) + " --side=" + side + " --nodes=" + std::to_string(n);
    if (countOnly)
        command += " --count-only";
    for (const std::string& argument : passOn)
        command += " " + quoted(argument);
    SideResult result;
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return result;
    char line[256];
    while (std::fgets(line, sizeof line, output))
    {
        std::sscanf(line, "covered %ld", &result.covered);
        std::sscanf(line, "ms_per_frame %lf", &result.msPerFrame);
    }
    result.ok = pclose(output) == 0 && result.covered >= 0 && (countOnly || result.msPerFrame > 0.0);
    if (!result.ok)
        std::fprintf(stderr, "the %s side at N = %d failed: %s\n", side.c_str(), n, command.c_str());
    return result;
}

double apart(long a, long b) { return std::abs(a - b) / static_cast<double>(std::max(1L, std::max(a, b))); }

int compare(const std::string& program, int rounds, const std::vector<std::string>& passOn)
{
    const SideResult engineCheck = runChild(program, "engine", kCheckedNodes, true, passOn);
    const SideResult viewerCheck = runChild(program, "viewer", kCheckedNodes, true, passOn);
    if (!engineCheck.ok || !viewerCheck.ok)
        return 1;
    const double checkApart = apart(engineCheck.covered, viewerCheck.covered);
    std::printf("N = %d, covered pixels: engine %ld, viewer %ld, %.2f %% apart\n", kCheckedNodes, engineCheck.covered,
                viewerCheck.covered, 100.0 * checkApart);
    if (checkApart > kCoverageTolerance)
    {
        std::printf("The two sides draw different pictures (over %.0f %% apart): nothing timed.\n",
                    100.0 * kCoverageTolerance);
        return 1;
    }
    std::fflush(stdout);

    // Each round runs the sides in turn, starting one later than the round
    // before, so that no side always runs first.
    const char* const sides[] = {"engine", "viewer", "composer"};
    const int kSides = 3;
    std::map<std::string, std::map<int, SideResult>> best;
    for (int round = 0; round < rounds; ++round)
    {
        for (int n : kNodeCounts)
        {
            for (int turn = 0; turn < kSides; ++turn)
            {
                const char* side = sides[(round + turn) % kSides];
                SideResult result = runChild(program, side, n, false, passOn);
                if (!result.ok)
                    return 1;
                SideResult& kept = best[side][n];
                if (!kept.ok || result.msPerFrame < kept.msPerFrame)
                    kept = result;
            }
        }
    }
    std::printf("best of %d rounds, each side in its own process, order rotating:\n", rounds);
    for (int n : kNodeCounts)
    {
        const SideResult& engine = best["engine"][n];
        const SideResult& viewer = best["viewer"][n];
        const SideResult& composer = best["composer"][n];
        std::printf("N = %5d: engine %8.3f ms, viewer %8.3f ms, covered pixels %7ld / %7ld (%.2f %% apart), "
                    "engine / viewer %.2f\n",
                    n, engine.msPerFrame, viewer.msPerFrame, engine.covered, viewer.covered,
                    100.0 * apart(engine.covered, viewer.covered), engine.msPerFrame / viewer.msPerFrame);
        std::printf("           composer %8.3f ms, covered pixels %7ld (%.2f %% apart), composer / viewer %.2f "
                    "(recorded)\n",
                    composer.msPerFrame, composer.covered, 100.0 * apart(composer.covered, viewer.covered),
                    composer.msPerFrame / viewer.msPerFrame);
    }
    return 0;
}

// The value of "--name=value" in argument, or null.
const char* option(const char* argument, const char* name)
{
    const std::size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 && argument[length] == '=' ? argument + length + 1 : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    std::string side;
    int nodes = 0;
    int rounds = 3;
    bool countOnly = false;
    std::vector<std::string> passOn; // Google Benchmark's own options, for the sides
    std::vector<char*> benchmarkArguments{argv[0]};
    for (int i = 1; i < argc; ++i)
    {
        if (const char* value = option(argv[i], "--side"))
            side = value;
        else if (const char* value = option(argv[i], "--nodes"))
            nodes = std::atoi(value);
        else if (const char* value = option(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(value));
        else if (std::strcmp(argv[i], "--count-only") == 0)
            countOnly = true;
        else
        {
            passOn.push_back(argv[i]);
            benchmarkArguments.push_back(argv[i]);
        }
    }
    if (!side.empty())
    {
        int count = static_cast<int>(benchmarkArguments.size());
        benchmark::Initialize(&count, benchmarkArguments.data());
        if (side != "engine" && side != "composer" && side != "viewer")
            return 2;
        return runSide(side, nodes, countOnly);
    }
    return compare(std::filesystem::read_symlink("/proc/self/exe").string(), rounds, passOn);
}
