// QuvPython::Main and its shutdown: the start-up road of one run, the render
// loop with its frame step, and the tear-down.

#include "bridge/PythonApi.h"

#include "bridge/BridgeEntry.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/DebuggerLink.h"
#include "bridge/Directors.h"
#include "bridge/InterpreterHost.h"
#include "bridge/IpcBlock.h"
#include "bridge/PublishManifest.h"
#include "bridge/QuvPython.h"
#include "bridge/ScriptInterrupt.h"
#include "bridge/ScriptObjects.h"
#include "bridge/StageFile.h"
#include "bridge/events/PyCameraHandler.h"
#include "bridge/events/PyEventCallback.h"
#include "bridge/events/ScriptEventClasses.h"
#include "cluster/PyClusterManager.h"
#include "core/Quv.h"
#include "core/QuvYieldManager.h"
#include "events/QuvEventManager.h"
#include "platform/x11/WindowProperties.h"

#include <osg/ref_ptr>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace QuvPython {

namespace {

osg::ref_ptr<PyEventCallback> g_eventCallback;
// Set when a director would not end: it may be inside the engine, which must
// then outlive it.
bool g_leftRunning = false;

// Lines of the bridge are flushed at once so that they stay in order with the script's.
void writeLine(std::FILE* stream, const std::string& text)
{
    std::fputs(text.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

bool isClusterClient() { return PyClusterManager::instance().role() == PyClusterManager::ROLE_CLIENT; }

// The text before the last '/' or '\', empty when there is none.
std::string directoryOf(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void applyPublishOptions(Quv& engine, unsigned flags)
{
    BridgeState& s = bridge();
    if (flags & FLAG_PUBLISHED)
    {
        engine.Option_Set("quv.publish", "1", false);
        engine.Option_Set("quv.publish.path", s.publishPath.c_str(), false);
        engine.App_SetExecutionPath(s.publishPath.c_str());
    }
    else
    {
        engine.Option_Set("quv.publish", "0", false);
        engine.App_SetExecutionPath(directoryOf(s.fullScriptPath).c_str());
    }
    engine.Option_Set("quv.publishing", (flags & FLAG_CAPTURE) ? "1" : "0", false);
}

void printBanner(const std::string& scriptFileName)
{
    const std::string stars(78, '*');
    writeLine(stdout, stars);
    writeLine(stdout, "** Loading " + scriptFileName);
    writeLine(stdout, stars);
}

void installEventCallback(Quv& engine)
{
    g_eventCallback = new PyEventCallback;
    QuvEventManager::get().setCallback(g_eventCallback.get());
    bridge().themeChangeEventId = engine.Event_GetID("THEME_CHANGE_EVENT");
    bridge().callFunctionEventId = engine.Event_GetID("QUVPYTHON_CALL_FUNCTION_EVENT");
}

// Steps up to the interpreter; false when Main must clean up and return the code.
bool startUp(Quv& engine, unsigned flags, int& failureCode)
{
    BridgeState& s = bridge();
    engine.Resource_SetCapture((flags & FLAG_CAPTURE) != 0);
    if ((flags & FLAG_COMPOSITION_OFF) && engine.Option_Get("quv.dwm_composition", nullptr).empty())
        engine.Option_Set("quv.dwm_composition", "0", false);
    applyPublishOptions(engine, flags);
    if (engine.Option_Get("quv.text.encoding", "AUTO") == "AUTO")
        engine.Encoding_SetFromFile(s.scriptFileName.c_str());
    engine.Display_SetTitle(s.title.c_str());
    printBanner(s.scriptFileName);
    installEventCallback(engine);
    BuildCommandTable();
    if (flags & FLAG_DEVELOPMENT)
        OpenIpcBlock();
    engine.Option_Set("quv.cluster", "0", false);
    engine.Option_Set("quv.cluster.clients", "0", false);
    PyClusterManager& cluster = PyClusterManager::instance();
    if (!(flags & (FLAG_PUBLISHED | FLAG_NO_CLUSTER)) && !cluster.startup(flags, s.fullScriptPath) &&
        (flags & FLAG_CLUSTER_CLIENT))
    {
        // A client that could not join its cluster has failed its run.
        failureCode = 1;
        return false;
    }
    if (cluster.role() == PyClusterManager::ROLE_MASTER)
        SetDispatcher(&DispatchClusterCommand);
    if (flags & FLAG_PROFILE)
        engine.Profiler_SetEnabled(true);
    if (!InitPython(flags))
    {
        writeLine(stderr, "** ERROR: Failed to initialize python");
        failureCode = 1;
        return false;
    }
    return true;
}

void loadEnginePlugins(Quv& engine)
{
    engine.Engine_LoadSound3D(engine.Option_Get("quv.sound3d.engine", "sound3d_dx.dll").c_str());
    engine.Engine_LoadPhysics(engine.Option_Get("quv.physics.engine", "physics_opal.dll").c_str());
}

// Runs the script and, unless it ended the run, the render loop; the exit code.
int runScript(Quv& engine)
{
    const double start = engine.GetTick();
    int exitCode = 0;
    const int result = RunScriptFile(bridge().fullScriptPath, exitCode);
    if (result == RUN_SYSTEM_EXIT)
    {
        engine.EndRenderLoop();
        return exitCode;
    }
    if (result == RUN_ERROR && !engine.IsInitialized())
        exitCode = 1;
    if (engine.GetInitMode() & 0x800)
    {
        engine.EndRenderLoop();
        return exitCode;
    }
    if (PyClusterManager::instance().role() == PyClusterManager::ROLE_MASTER)
        PyClusterManager::instance().finishLoading(engine.GetTick() - start);
    std::printf("** Load Time: %.2lf seconds\n", engine.GetTick() - start);
    std::fflush(stdout);
    RunRenderLoop();
    return exitCode;
}

} // namespace

int Main(int argc, char** argv, unsigned flags, const char* version)
{
    BridgeState& s = bridge();
    s.argv.clear();
    for (int i = 0; argv && i < argc; ++i)
        s.argv.emplace_back(argv[i] ? argv[i] : "");
    s.flags = flags;
    SetDispatcher(&DispatchCommand);
    if (!version || std::strcmp(version, "5.4") != 0)
    {
        writeLine(stderr, "** ERROR: DLL mismatch");
        return 1;
    }
    if (argc < 1 || !argv || !argv[0])
    {
        writeLine(stderr, "** ERROR: Invalid argument, usage: winquv.exe <filename>");
        return 1;
    }
    if (flags & FLAG_DEBUGGER)
        ConnectDebugger();
    SetScriptPath(argv[0]);
    Quv* engine = createEngine();
    if (!engine)
        return 1;
    int failureCode = 0;
    if (!startUp(*engine, flags, failureCode))
    {
        Cleanup();
        return failureCode;
    }
    int exitCode = 0;
    if (isClusterClient())
    {
        if (!PyClusterManager::instance().receiveInitialization())
        {
            Cleanup();
            return 1;
        }
        RunRenderLoop();
    }
    else
    {
        if (IpcBlockOpen())
            ResetIpcBlock();
        loadEnginePlugins(*engine);
        if (flags & FLAG_LOAD_ONLY)
            return 0;
        StartDebugger(true);
        exitCode = runScript(*engine);
    }
    if (s.printedExit)
        exitCode = s.printedExitCode;
    if (flags & FLAG_PROFILE)
        engine->Profiler_SetEnabled(false);
    if (flags & FLAG_CAPTURE)
        WritePublishManifest(s.fullScriptPath, flags);
    Cleanup();
    return exitCode;
}

void Cleanup()
{
    PyClusterManager::instance().shutdown();
    SetDispatcher(&DispatchCommand);
    ShutdownPython();
    CloseIpcBlock();
    QuvEventManager::get().setCallback(nullptr);
    g_eventCallback = nullptr;
    if (!g_leftRunning)
        destroyEngine();
}

bool LeftRunning() { return g_leftRunning; }

void QuitLoop() { quitEngine(); }

void Interrupt()
{
    quitEngine();
    InterruptScript();
}

void SetLoadingWindow(unsigned long window) { bridge().loadingWindow = window; }

void SetParentWindow(unsigned long window) { bridge().parentWindow = window; }

void SetPublishPath(const char* path) { bridge().publishPath = path ? path : ""; }

void SetScriptPath(const std::string& path)
{
    BridgeState& s = bridge();
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    s.fullScriptPath = error ? path : absolute.lexically_normal().string();
    const std::size_t slash = path.find_last_of("/\\");
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    s.scriptFileName = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = s.scriptFileName.find_last_of('.');
    s.title = dot == std::string::npos ? s.scriptFileName : s.scriptFileName.substr(0, dot);
    s.stageFileName = s.title + ".quv";
    if (!directory.empty())
        std::filesystem::current_path(directory, error);
}

bool InitGraphics(unsigned mode)
{
    BridgeState& s = bridge();
    Quv& engine = quv();
    if (engine.IsInitialized())
        return true;
    if (s.loadingWindow)
    {
        // The loading window belongs to another program: it is asked to close
        // as its window manager would ask, and nothing happens when it is gone.
        quv::x11::requestClose(quv::x11::display(), s.loadingWindow);
        s.loadingWindow = 0;
    }
    if (s.parentWindow)
        engine.Display_SetWindow(s.parentWindow);
    PyClusterManager::instance().runObserverScript();
    const bool client = isClusterClient();
    if (!engine.Init(client ? mode & ~0x10u : mode))
        return false;
    if (!client)
        LoadStageFile(s.stageFileName);
    return true;
}

void RunRenderLoop()
{
    Quv& engine = quv();
    if (engine.BeginRenderLoop())
        while (!engine.Done())
            FrameStep();
    // The loop ends anyway; the exit handlers must not be interrupted.
    DropInterrupt();
    engine.EndRenderLoop();
}

void FrameStep()
{
    Quv& engine = quv();
    PyClusterManager& cluster = PyClusterManager::instance();
    if (!(cluster.role() == PyClusterManager::ROLE_CLIENT && cluster.frameSynchronised()))
    {
        engine.BeginFrame();
        PumpIpcCommands();
        engine.Update();
    }
    cluster.frameStep();
    if (!bridge().drawHoldsLock && bridge().interpreterRunning && PyGILState_Check())
    {
        PyThreadState* saved = PyEval_SaveThread();
        engine.Draw();
        PyEval_RestoreThread(saved);
    }
    else
        engine.Draw();
    SignalFrame();
    if (engine.Profiler_GetEnabled())
        SampleScriptMemory();
}

void ShutdownPython()
{
    if (!bridge().interpreterRunning)
        return;
    Quv* engine = QuvPython::engine();
    const bool directorsEnded =
        KillDirectors(engine ? engine->Option_GetFloat("quv.director.exit_timeout", 2.0f) : 2.0f);
    ClearEventClasses();
    PyEventCallback::clearFuncHandlers();
    ReleaseCameraHandler();
    ReleaseScriptObjects();
    QuvEventManager::get().flushPostedEvents(false);
    StopDebugger();
    FlushOutput();
    // A director that would not end may be inside the engine, and the
    // interpreter would end its thread under it during finalisation: this
    // thread keeps the interpreter lock instead, so none runs script code
    // again, and the interpreter is left as it is. The yield implementation
    // stays, so that a director coming out of a bracket waits for the lock
    // rather than running script code without it.
    if (directorsEnded)
    {
        QuvYieldManager::get().setYieldImplementation(nullptr);
        FinalizePython();
    }
    else
    {
        g_leftRunning = true;
        AbandonPython();
    }
}

} // namespace QuvPython
