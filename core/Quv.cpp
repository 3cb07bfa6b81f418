#include "core/Quv.h"

#include "core/ErrorState.h"
#include "core/QuvEngineState.h"
#include "core/QuvFuncUpdater.h"
#include "core/QuvGlobalState.h"
#include "core/QuvNotifyHandler.h"
#include "core/QuvOptionActions.h"
#include "core/QuvOptions.h"
#include "core/QuvWindowMessageRegistry.h"
#include "core/QuvYieldManager.h"
#include "events/QuvEventManager.h"
#include "events/QuvTimer.h"
#include "events/plugins/QuvHookManager.h"
#include "events/plugins/QuvSwapBufferAction.h"
#include "gui/QuvSplashScreenManager.h"
#include "gui/QuvTheme.h"
#include "media/QuvSound.h"
#include "platform/PathUtils.h"
#include "platform/StringUtils.h"
#include "render/QuvViewer.h"
#include "scene/LoaderUtils.h"
#include "scene/QuvLoadHandler.h"

#include <osgDB/Registry>
#include <osgDB/SharedStateManager>

#include <new>
#include <sstream>

namespace {

Quv* g_engine = nullptr;
bool g_built = false;


// The log level names that "quv.logLevel" may hold, matched with exact case.
int logLevelFromName(const std::string& name)
{
    static const std::pair<const char*, int> levels[] = {
        {"LOG_ALWAYS", 0}, {"LOG_ERROR", 1}, {"LOG_WARN", 2},
        {"LOG_NOTICE", 3}, {"LOG_INFO", 4}, {"LOG_DEBUG", 6}};
    for (const auto& level : levels)
        if (name == level.first)
            return level.second;
    return -1;
}

} // namespace

Quv* Quv::instance(bool destroy)
{
    if (!g_built)
    {
        g_built = true;
        g_engine = new (std::nothrow) Quv;
    }
    if (destroy && g_engine)
    {
        delete g_engine;
        g_engine = nullptr;
    }
    return g_engine;
}

Quv& Quv::operator=(const Quv& other)
{
    _word = other._word;
    return *this;
}

Quv::Quv() : _word(nullptr)
{
    QuvNotifyHandler::installDefault();
    QuvEngineState& s = engineState();

    // 1-3: engine flags, the option store, cluster state.
    s.mainThread = std::this_thread::get_id();
    s.options = new QuvOptions;
    s.fullscreenOriginX = s.fullscreenOriginY = 0;
    s.clusterId = 0;
    s.clusterMask = ~std::uint64_t(0);
    s.profilerFrameRecord = QuvProfilerFrameRecord{};

    // 4: process-wide services, in this order.
    QuvWindowMessageRegistry::get();
    QuvEventManager::get();
    QuvYieldManager::get();
    QuvSound::get();
    ErrorState::get();

    // 5-7: the option store joins the global state; configuration files, the
    // working directory's last so that its values win.
    QuvGlobalState::get().options = s.options;
    s.installDirectory = quv::getInstallDirectory();
    Option_Load((s.installDirectory + "bin/quvcore.cfg").c_str());
    Option_Load("quvcore.cfg");

    // 8-9: fixed facts and the log level.
    s.options->set("quv.version", "5.4");
    s.options->set("platform.bit", "64");
    s.options->set("platform.name", "x64");
    int level = logLevelFromName(s.options->get("quv.logLevel", "LOG_NOTICE"));
    if (level >= 0)
        Log_SetLevel(level);

    // 10-11: the actions start-up runs first, and the vertical sync for Init.
    QuvOptionActions::runStartupActions(*this);
    s.verticalSync = s.options->getInt("quv.vsync", 1);

    // 12-13: theme, network ports (no socket is opened here).
    QuvTheme::get().setFromOptions(s.options.get());
    s.defaultNetworkPort = s.options->getInt("quv.network.port", 4950);
    s.listenPorts.insert(s.defaultNetworkPort);
    if (auto ports = s.options->find("quv.network.port_in"))
    {
        std::istringstream in(*ports);
        int port;
        while (in >> port)
            s.listenPorts.insert(port);
    }

    // 14-17: overlay group, loader, load handler, shared state.
    QuvGlobalState::get().overlayGroup = new osg::Group;
    LoaderUtils::initLoader(s.installDirectory);
    LoaderUtils::setLoadHandler(new QuvLoadHandler);
    osg::ref_ptr<osgDB::SharedStateManager> shared = new osgDB::SharedStateManager(27);
    shared->setShareMode(3);
    osgDB::Registry::instance()->setSharedStateManager(shared.get());

    // 18-22: viewer, hooks with the swap action, splash manager, title.
    s.viewer = new QuvViewer;
    s.hookManager = new QuvHookManager;
    s.hookManager->setAction(1, new QuvSwapBufferAction(s.viewer.get()));
    s.splashManager = new QuvSplashScreenManager;
    s.mainWindowTitle = "winquv";

    // 23: context 0.
    s.currentContextId = 0;
    s.controllerId = 0;
    Context_Add();

    // 24: standing UPDATE tasks.
    s.inputTask = new QuvFuncUpdater(&Quv::Input_Update);
    AddTask(UPDATE_EVENT, s.inputTask.get(), -40);
    s.sceneGraphTask = new QuvFuncUpdater(&Quv::SceneGraph_Update);
    AddTask(UPDATE_EVENT, s.sceneGraphTask.get(), -20);
    s.timer = new QuvTimer;
    AddTask(UPDATE_EVENT, s.timer.get(), -10);
    s.linkTask = new QuvFuncUpdater(&Quv::Link_Update);
    AddTask(UPDATE_EVENT, s.linkTask.get(), 40);

    // 25-26: splash screen and mouse.
    if (auto splash = s.options->find("quv.splashscreen"))
        s.splashManager->showImage(*splash);
    Mouse_SetVisible(s.options->getInt("quv.mouse.visible", 1));
    Mouse_SetTrap(s.options->getInt("quv.mouse.trap", 0));
    float scale[2];
    if (s.options->getFloats("quv.mouse.sensitivity", scale, 2))
        Mouse_SetScale(scale[0], scale[1]);
    Mouse_SetAutoHideDelay(static_cast<double>(s.options->getFloat("quv.mouse.auto_hide_delay", 2.0f)));

    // 27-29: the remaining start-up actions, the option callbacks, the state.
    QuvOptionActions::runLateStartupActions(*this);
    QuvOptionActions::registerCallbacks(*this);
    s.globalData.insertValue("osg_state", s.viewer->getState());
}

Quv::~Quv() { Destroy(); }

bool Quv::IsRunning() const { return engineState().running; }

bool Quv::IsMainThread() { return std::this_thread::get_id() == engineState().mainThread; }

bool Quv::IsInitialized() const { return engineState().viewer.valid() && engineState().viewer->isRealized(); }

bool Quv::Done() const { return engineState().viewer.valid() && engineState().viewer->getDone(); }

void Quv::Quit()
{
    if (engineState().viewer.valid())
        engineState().viewer->setDone(true);
}

quv::Data& Quv::GetGlobalData() const { return engineState().globalData; }

void Quv::AddTask(int event, quv::EventHandler* handler, int priority)
{
    QuvEventManager::get().addHandler(event, handler, priority);
}
