#pragma once
// Quv: the engine facade. Its members, each named after an object family and
// an operation on integer ids, are the whole programming interface of quvcore
// to the script bridge and, through the application interface, to extensions.
//
// All engine state is process-wide; a Quv object carries one machine word, so
// every member behaves the same on whichever Quv object it is called. The
// facade takes no lock: the script bridge calls it under its interpreter lock,
// one caller at a time. A member finds its object by id in the current
// context's table and forwards to the class that owns the behaviour; an id
// that names no object makes it do nothing and return 0, false, -1 or null.
//
// The members of each family are defined beside the subsystem that owns the
// family (core/QuvContextFacade.cpp, scene/QuvGraphFacade.cpp, ...).

#include "core/Data.h"

#include <cstdarg>
#include <cstdint>
#include <list>
#include <ostream>
#include <string>

struct QuvRenderStats;

namespace quv {
class Event;
class EventHandler;
class Hook;
class Object;
class Referenced;
} // namespace quv
class QuvViewHandler;
class QuvClusterHandler;

class Quv
{
public:
    // ---- Life cycle (core/Quv.cpp) ------------------------------------------

    // With false: the engine, built on the first call of the process. With
    // true: destroys the engine and returns null. Once destroyed, every later
    // call returns null and nothing is built again.
    static Quv* instance(bool destroy = false);
    // Copies the one word.
    Quv& operator=(const Quv& other);

    // Whether the render loop is running.
    bool IsRunning() const;
    // Whether the caller runs on the thread that built the engine.
    bool IsMainThread();
    // Whether Init has created the graphics window.
    bool IsInitialized() const;
    // The viewer's done flag; the frame loop ends when it turns true.
    bool Done() const;
    // Sets the done flag.
    void Quit();
    // The process-wide global data record.
    quv::Data& GetGlobalData() const;

    // ---- Graphics start (core/QuvGraphicsStart.cpp) ----------------------------

    // Creates the graphics window from the mode bits and the options; true
    // when the window exists afterwards. A second call does nothing.
    bool Init(unsigned mode);
    // The mode word of Init.
    unsigned GetInitMode() const;

    // ---- Contexts and objects (core/QuvContextFacade.cpp) ---------------------

    // Builds a context with its tables and services; returns its id.
    int Context_Add();
    // Makes the context current; nothing for a bad id or when already current.
    void Context_Set(int id);
    // The current context id.
    int Context_Get() const;
    // Removes a context (never context 0); false when it cannot.
    bool Context_Remove(int id);
    // Names the controller context; nothing for an empty slot or a bad id.
    void Context_SetController(int id);
    // The controller context id.
    int Context_GetController() const;
    // Whether the current context is the controller.
    bool Context_IsController() const;

    // Keeps an id of the current context's table of that type from being used.
    void Object_AddID(int id, int type);
    // Append the filled ids of the current context's table in ascending order.
    void Object_GetNodes(std::list<int>& ids);
    void Object_GetScenes(std::list<int>& ids);
    void Object_GetViews(std::list<int>& ids);
    void Object_GetTextures(std::list<int>& ids);
    // Appends window ids in draw order (true) or in ascending id order (false).
    void Object_GetWindows(std::list<int>& ids, bool drawOrder);
    // Per-object event handlers of nodes (1) and textures (15); other types do nothing.
    void Object_AddEventHandler(int id, int type, int event, quv::EventHandler* handler, int priority);
    void Object_RemoveEventHandler(int id, int type, int event, quv::EventHandler* handler);
    void Object_SendEvent(int id, int type, const quv::Event& event);
    // Empties the loader caches: bit 1 shared state and object cache, bit 2
    // object and model cache, bit 4 sound cache; a null or empty name means all.
    void Object_ClearCache(int flags, const char* fileName);
    // Does nothing.
    void Object_Remove(int type, int id);

    // ---- Events, timers, window messages (events/QuvEventFacade.cpp) -----------

    // Registers a handler for an event id; the first mail or network handler
    // starts its service. Nothing for a null handler.
    void Event_Register(int event, quv::EventHandler* handler, int priority);
    // Unregisters a handler from one event id.
    void Event_Unregister(int event, quv::EventHandler* handler);
    // Unregisters a handler everywhere: events, window messages, timers.
    void Event_Unregister(quv::EventHandler* handler);
    // The id of an event name (new names get ids from 200 up).
    int Event_GetID(const char* name);
    // The name of an event id; null when it has none.
    const char* Event_GetName(int event);
    // The number of handlers of an event id.
    unsigned Event_GetRegistered(int event);
    // Delivers an event now.
    void Event_Trigger(const quv::Event& event);
    // Queues an event for the next flush on the main thread; any thread.
    void Event_Post(quv::Event* event);
    // Subscribes, unsubscribes or clears a handler's native window messages.
    void Event_AddWindowMessage(quv::EventHandler* handler, unsigned message);
    void Event_RemoveWindowMessage(quv::EventHandler* handler, unsigned message);
    void Event_ClearWindowMessage(quv::EventHandler* handler);
    // Starts a timer that sends TIMER_EVENT to the handler.
    void Event_StartTimer(quv::EventHandler* handler, int id, double interval, int repeat);
    // Kills the handler's timers with that id.
    void Event_KillTimer(quv::EventHandler* handler, int id);
    // Kills all of the handler's timers.
    void Event_KillTimer(quv::EventHandler* handler);
    // Pauses (true) or resumes the handler's timers.
    void Event_PauseTimer(quv::EventHandler* handler, bool pause);

    // ---- View handler (render/QuvViewManagerFacade.cpp) -----------------------

    // The camera navigator of the current context; null puts the built-in one back.
    void Event_SetViewHandler(QuvViewHandler* handler);
    void Event_SetResetViewHandler();
    void Event_ResetViewHandler();
    // The view the navigator drives; -1 follows the window's view.
    void Event_SetViewHandlerView(int view);
    int Event_GetViewHandlerView();

    // ---- Hooks (events/plugins/QuvHookFacade.cpp) -----------------------------

    void Hook_Add(int kind, quv::Hook* hook);
    void Hook_Remove(int kind, quv::Hook* hook);

    // ---- Splash screen (gui/QuvSplashFacade.cpp) ------------------------------

    // Each is false while no splash screen can be shown (render loop running,
    // host window, no splash manager) or the argument is null.
    bool Splash_SetImage(const char* fileName);
    bool Splash_SetPlugin(const char* library);
    bool Splash_SetObject(quv::Referenced* object);

    // ---- Node placement (core/QuvNodeTarget.cpp) ------------------------------

    // Whether the scene or window a new node is placed into exists; the GUI
    // canvas codes -8 and -7 are rewritten to the canvas node or to -3 / -4.
    bool resolveNodeTarget(int& index, int& parentCode);

    // ---- Log and errors (core/QuvLogFacade.cpp) -------------------------------

    // Prints the text at the level; -6 to -1 drive the splash status lines.
    void Log_Print(const char* text, int level);
    // Formats like printf and prints at the level.
    void Log_Print(int level, const char* format, ...);
    void Log_PrintV(int level, const char* format, va_list args);
    // Whether a message of that level would be shown.
    bool Log_IsLevelEnabled(int level);
    // The stream of the level.
    std::ostream& Log(int level);
    // Sets the threshold (0-4 or 6); returns the previous one.
    int Log_SetLevel(int level);
    // The current threshold.
    int Log_GetLevel();
    // The last error code, then resets it to 0.
    int Error_GetLast();
    // The text of an error code.
    std::string Error_GetString(int code);

    // ---- Options (core/QuvOptionsFacade.cpp) ----------------------------------

    // Stores the value (null erases); with notify runs the option's action and
    // sends OPTION_EVENT. False when the store refused.
    bool Option_Set(const char* name, const char* value, bool notify);
    // Reads a configuration file into the options.
    void Option_Load(const char* fileName);
    // The option's text, else the default (a null default gives "").
    std::string Option_Get(const char* name, const char* defaultValue);
    int Option_GetInt(const char* name, int defaultValue);
    float Option_GetFloat(const char* name, float defaultValue);
    double Option_GetDouble(const char* name, double defaultValue);

    // ---- Text encoding (core/QuvEncodingFacade.cpp) ---------------------------

    // 1 ASCII or 2 UTF-8; other values are ignored.
    void Encoding_Set(int encoding);
    int Encoding_Get();
    // UTF-8 when the text begins with the byte-order mark, else ASCII.
    void Encoding_SetFromText(const char* text);
    // Encoding_SetFromText with the file's first three bytes.
    void Encoding_SetFromFile(const char* fileName);

    // ---- Frame loop (core/QuvFrameLoop.cpp) -----------------------------------

    // Starts the render loop once Init made the window; false before Init.
    bool BeginRenderLoop();
    // Starts a frame: clock, statistics, profiler record, cluster notice.
    void BeginFrame();
    // Sends the window size when due, flushes posted events, sends UPDATE_EVENT.
    void Update();
    // Runs the update steps whose bits are set, directly (cluster clients).
    void Update(int steps, double elapsed);
    // Draws the current context's windows and swaps; nothing once done.
    void Draw();
    // Ends the render loop: EXIT_EVENT, the window closes.
    void EndRenderLoop();
    int Frame_GetNumber();
    double Frame_GetTimeStamp();
    double Frame_GetElapsed();
    // Follows another machine's frame time.
    void Frame_SetTimeStamp(double time, double elapsed);
    // Seconds since the render loop first started; 0 before.
    double GetTimeSinceMainLoopStarted();
    // Adds (1), removes (0) or toggles (-1) a named pause; timers follow.
    void Frame_SetTimePaused(int mode, const char* name);
    void Frame_BeginPause();
    void Frame_EndPause();
    // The engine clock in seconds.
    double GetTick();
    // Waits until the GL has finished drawing.
    void SyncDraw();
    // Adds (1), removes (0) or toggles (-1) a named statistics requester.
    void Stats_SetEnabled(int mode, const char* name);
    bool Stats_GetEnabled();
    // Copies the last frame's statistics.
    void Stats_GetRenderStats(QuvRenderStats& stats);
    // Makes or drops the profiler link.
    void Profiler_SetEnabled(bool on);
    bool Profiler_GetEnabled();
    void Profiler_AddScriptTotalTime(double seconds);
    void Profiler_AddScriptActualTime(double seconds);
    void Profiler_SetScriptMemory(unsigned bytes);
    // The plug-in step of UPDATE_EVENT (priority -50).
    void Plugin_Update(const quv::Event& event);
    // The mailbox and network step of UPDATE_EVENT (priority -30).
    void Network_Update(const quv::Event& event);
    // The hotspot step of UPDATE_EVENT (priority 10).
    void Hotspot_Update(const quv::Event& event);
    // The physics step of UPDATE_EVENT (priority 20).
    void Physics_Update(const quv::Event& event);
    // The media step of UPDATE_EVENT (priority 50).
    void Media_Update(const quv::Event& event);

    // The input step of UPDATE_EVENT (priority -40).
    void Input_Update(const quv::Event& event);
    // The scene-graph step of UPDATE_EVENT (priority -20).
    void SceneGraph_Update(const quv::Event& event);
    // The timer step of UPDATE_EVENT: fires the timers that are due.
    void Timer_Update(const quv::Event& event);

    // ---- Resource paths and capture (core/QuvResourcePathFacade.cpp) ----------

    // The installation directory, ending in "/".
    std::string Resource_GetQuvanePath();
    // The data file path list from a text split at ";" or ":".
    void Resource_SetPathList(const char* paths);
    // The data file path list, in list order.
    void Resource_SetPathList(const std::list<std::string>& paths);
    // Appends every entry of the data file path list (the list is not cleared).
    void Resource_GetPathList(std::list<std::string>& paths);
    // Appends a path at the end of the data file path list.
    void Resource_AddPath(const char* path);
    // Removes every entry equal to the path.
    void Resource_RemovePath(const char* path);
    // The full path of a data file, else of a library file, else "".
    std::string Resource_GetPath(const char* fileName);
    // The option string of the registry's global reader options.
    void Resource_SetOptionString(const char* options);
    std::string Resource_GetOptionString();
    // The path the program runs from ("" until set).
    void App_SetExecutionPath(const char* path);
    std::string App_GetExecutionPath();
    // Switches resource capture; turning it on captures the configuration files.
    void Resource_SetCapture(bool on);
    bool Resource_GetCapture();
    // While capture is on: records the file's path and the plug-ins that read it.
    void Resource_AddCaptureFile(const char* fileName);
    // While capture is on: records the plug-ins that read files of the name's extension.
    void Resource_AddCaptureFileLoader(const char* fileName);
    // Appends the captured names in sorted order.
    void Resource_GetCaptured(std::list<std::string>& names);

    // ---- Cluster (events/QuvClusterFacade.cpp) --------------------------------

    // Installs the handler the core reports to (null uninstalls); the previous
    // one loses both of the engine's references.
    void Cluster_SetHandler(QuvClusterHandler* handler);
    // The machine's cluster id: 0 none, 1 master, 2 and above a client.
    void Cluster_SetID(std::uint64_t id);
    std::uint64_t Cluster_GetID();
    // This machine's bit: 0 for id 0, else 1 << ((id - 1) % 64).
    std::uint64_t Cluster_GetIDMask();
    // The machines the current commands are meant for (bit i = id i + 1).
    void Cluster_SetMask(std::uint64_t mask);
    std::uint64_t Cluster_GetMask();
    // Whether the id is not 0.
    bool Cluster_IsRunning();
    // Whether the id is 1.
    bool Cluster_IsMaster();
    // Whether the id is 2 or more.
    bool Cluster_IsClient();
    // Whether this is a client and the main context (0) is current.
    bool Cluster_IsClientAndContext();

    // ---- Resource contexts (core/QuvResourceFacade.cpp) -----------------------

    // Makes a resource context: the context's first becomes current and the
    // root of its stack, later ones nest in the current one. Returns its id.
    int AddResourceContext();
    // The current resource context's id; -1 without one.
    int ResourceContext_GetCurrent();
    // Puts a new object into the current resource context.
    void ResourceContext_AddResource(quv::Object* object);
    // Switches a resource context on (1), off (0) or toggles it (-1).
    void ResourceContext_SetEnabled(int id, int mode);
    // Its own switch; false for a bad id.
    bool ResourceContext_GetEnabled(int id);
    // Pushes a resource context and makes it current.
    void ResourceContext_Push(int id);
    // Pops the top (never the root) and makes the new top current.
    void ResourceContext_Pop();
    // An object leaves: REMOVE_EVENT, out of every resource context, id -1.
    void ResourceContext_RemoveResource(quv::Object* object);
    // Removes a resource context with everything in it, innermost first;
    // false for the main one, the current one or one on the stack.
    bool ResourceContext_Remove(int id);

    // ---- Family removes used by resource contexts (stand-ins beside their families)

    bool Node_Remove(int id, bool children);
    bool View_Remove(int id);
    bool Window_Remove(int id);
    bool Scene_Remove(int id);
    bool Media_Remove(int id);
    bool SoundMixer_Remove(int id);
    bool Path_Remove(int id, bool children);
    bool ControlPoint_Remove(int id);
    bool Shader_Remove(int id);
    bool Uniform_Remove(int id);
    bool Tex_Remove(int id, int kind);
    bool Effect_Remove(int id);
    bool EffectComposer_Remove(int id);
    bool Network_Remove(int id);
    bool Mail_Remove(int id);
    bool Link_Remove(int id);
    bool Linkable_Remove(int id);
    bool Extension_RemoveSensor(int id);
    bool Extension_RemoveObject(int id);

    // ---- Scenes and nodes (scene/QuvGraphFacade.cpp) --------------------------

    // Makes a scene; returns its id.
    int AddScene();
    // Detaches the node from every parent.
    void Node_ClearParents(int id);

    // ---- Users, views, windows (render/) --------------------------------------

    // Makes a user node; returns its id.
    int User_Add(const char* name, int flags);
    // Makes a view of a scene; returns its id.
    int AddView(int scene);
    // Makes a window showing a view; returns its id.
    int AddWindow(int view);
    // Publishes the "quv.monitor." options of the current display.
    void updateMonitorOptions();
    void Mouse_SetVisible(int visible);
    void Mouse_SetTrap(int trap);
    void Mouse_SetScale(float x, float y);
    void Mouse_SetAutoHideDelay(double seconds);
    // Switches the main window to fullscreen (1), back (0) or toggles (-1).
    void Display_SetFullscreen(int mode);
    // Whether the screen is being recorded.
    bool Display_GetRecording();
    // Hides the HTML viewer.
    void Display_HideHTML();

    // ---- Links (events/links/QuvLinkFacade.cpp) -------------------------------

    // The link step of UPDATE_EVENT (priority 40).
    void Link_Update(const quv::Event& event);

protected:
    Quv();
    ~Quv();
    Quv(const Quv&) = delete;

    // Tears the engine down family by family.
    void Destroy();
    // Statistics on while requested, or while the overlay or the profiler wants them.
    void Stats_UpdateEnabled();
    // Registers a standing handler for an event id at a priority.
    void AddTask(int event, quv::EventHandler* handler, int priority);

    friend class QuvFuncUpdater;

    // Registers the mailbox-and-network poll at -30 once.
    void ensureNetworkTask();
    // Removes a resource context's member through its family's remove member.
    void removeResourceByFamily(quv::Object* object);

private:
    void* _word;
};
