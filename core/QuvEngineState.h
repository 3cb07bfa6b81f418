#pragma once
// The engine's process-wide state, owned by the facade. Internal to quvcore:
// facade members of every family read and write it; nothing outside the
// engine (and its tests) includes this header.

#include "core/Data.h"
#include "core/EventHandler.h"
#include "core/QuvContext.h"
#include "core/QuvIDTable.h"
#include "core/QuvRenderStats.h"
#include "platform/win/WinTypes.h"
#include "render/profiler/QuvProfilerFrameRecord.h"

#include <osg/ref_ptr>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

class QuvOptions;
class QuvViewer;
class QuvHookManager;
class QuvSplashScreenManager;
class QuvTimer;
class QuvClusterHandler;
class QuvAsyncLoadManager;
class QuvMailbox;
class QuvMailboxHandler;
class QuvNetwork;
class QuvNetworkHandler;
class QuvScreenCaptureManager;
class QuvFrameRate;
class QuvAVIRecorder;
namespace quv {
class SensorCallback;
}

struct QuvEngineState
{
    QuvEngineState();
    ~QuvEngineState();

    // The state of the engine being built or running; only valid between the
    // start of the engine's constructor and the end of the process.
    static QuvEngineState& get();
    // True once an engine was built (also after it was destroyed).
    static bool exists();
    // The current cluster mask; all ones when no engine exists.
    static std::uint64_t clusterMaskNow();

    // The current context (never null while the engine runs).
    QuvContext& context() { return *currentContext; }

    std::thread::id mainThread;
    bool running = false;
    int initMode = 0;
    std::string initMessage;          // typed into the start-up options dialog
    quv::win::HWND mainWindow = 0;
    bool followWindowMonitor = false; // fullscreen goes to the monitor holding the window
    osg::ref_ptr<quv::EventHandler> defaultKeyHandler; // KEYDOWN_EVENT at -5, made by Init

    QuvIDTable<QuvContext> contexts;
    QuvContext* currentContext = nullptr;
    int currentContextId = 0;
    int controllerId = 0;

    std::uint64_t clusterId = 0;
    std::uint64_t clusterMask = ~std::uint64_t(0);
    osg::ref_ptr<QuvClusterHandler> clusterHandler;

    double framePeriod = 0.0;   // seconds; 0 = no cap
    bool glFinish = false;
    int verticalSync = 1;
    QuvProfilerFrameRecord profilerFrameRecord{};
    QuvRenderStats renderStats;

    bool fullscreen = false;
    int fullscreenOriginX = 0;
    int fullscreenOriginY = 0;
    bool sound3dDebug = false;
    bool embeddedWindow = false;
    bool displayModeChanged = false;
    int lastWindowWidth = 0;
    int lastWindowHeight = 0;

    std::string installDirectory; // UTF-8, ends in "/"
    std::string executionPath;
    std::set<int> listenPorts;
    int defaultNetworkPort = 4950;
    std::string mainWindowTitle = "winquv";
    osg::ref_ptr<QuvFrameRate> frameRate;  // made by the first Display_SetFramerate
    osg::ref_ptr<QuvAVIRecorder> recorder; // made by Display_StartRecording
    int htmlViewerWidth = -1;              // the size last sent to the HTML viewer; -1 none
    int htmlViewerHeight = -1;

    osg::ref_ptr<QuvOptions> options;
    osg::ref_ptr<QuvViewer> viewer;
    osg::ref_ptr<QuvHookManager> hookManager;
    osg::ref_ptr<QuvSplashScreenManager> splashManager;
    osg::ref_ptr<QuvTimer> timer;
    osg::ref_ptr<quv::EventHandler> inputTask;
    osg::ref_ptr<quv::EventHandler> sceneGraphTask;
    osg::ref_ptr<quv::EventHandler> linkTask;
    osg::ref_ptr<quv::EventHandler> pluginTask;    // -50, made by the first sensor, image generator or extension
    osg::ref_ptr<quv::EventHandler> physicsTask;   // 20, made by the first physics engine loaded
    osg::ref_ptr<quv::SensorCallback> sensorCallback; // made by the first extension sensor
    osg::ref_ptr<quv::EventHandler> networkTask;   // -30, made by the first MAIL or NETWORK handler
    osg::ref_ptr<quv::EventHandler> mediaTask;     // 50, made by the first 3D sound host, player or video
    osg::ref_ptr<QuvMailboxHandler> mailboxHandler;
    osg::ref_ptr<QuvNetworkHandler> networkHandler;
    osg::ref_ptr<QuvAsyncLoadManager> asyncLoadManager;
    osg::ref_ptr<QuvScreenCaptureManager> screenCaptureManager; // made by the first capture request
    osg::ref_ptr<quv::Referenced> profilerLink;
    std::set<std::string> statisticsRequesters;

    // Option name -> action run when the option is set with notification.
    std::map<std::string, std::function<void()>> optionCallbacks;

    quv::Data globalData;

    // Process-wide tables shared by every context.
    QuvIDTable<QuvNetwork> networkSenders; // 10
    QuvIDTable<QuvMailbox> mailboxes;      // 11
};

// Shorthands for the facade's members, which find their objects by id in the
// engine's state and its current context.
inline QuvEngineState& engineState() { return QuvEngineState::get(); }
inline QuvContext& engineContext() { return QuvEngineState::get().context(); }
