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
// A member whose float sizes a loop, a buffer, a count or a time step (speeds,
// times, intervals, resolutions, sizes) refuses a value that is not finite:
// it logs "** WARNING: <member> refused a non-finite value", keeps the old
// value and returns its failure value.
//
// The members of each family are defined beside the subsystem that owns the
// family (core/QuvContextFacade.cpp, scene/QuvGraphFacade.cpp, ...).

#include "core/Data.h"

#include <osg/ref_ptr>

#include <cstdarg>
#include <cstdint>
#include <list>
#include <map>
#include <ostream>
#include <string>

struct QuvRenderStats;
struct QuvNodeStats;
struct QuvIntersectInfo;
struct QuvStencilFunc;
struct QUV_AUDIO_FILTER_PARAMS;

namespace osg {
class Image;
} // namespace osg

namespace quv {
class Event;
class EventHandler;
class ExtensionSensor;
class Hook;
class Linkable;
class Object;
class Referenced;
} // namespace quv
class QuvViewHandler;
class QuvClusterHandler;
class QuvNode;
class QuvPrimitive;
class QuvScene;
class QuvTexture;
class QuvTheme;
class QuvView;
class QuvWindow;
class QuvTextureCombiner;
class QuvTextureGen;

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
    // The message typed into the start-up options dialog; empty when it was
    // not shown or was cancelled.
    std::string GetInitMessage() const;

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

    // ---- Network messages and mailboxes (events/QuvNetworkFacade.cpp, -------
    // ---- events/QuvMailboxFacade.cpp) -----------------------------------------
    //
    // Network senders and mailboxes live in process-wide tables (types 10 and
    // 11), not in a context. Incoming datagrams arrive as NETWORK_EVENTs and
    // mailbox messages as MAIL_EVENTs once a handler registered for them.

    // Opens a UDP sender aimed at the host (null: the broadcast address;
    // broadcast true permits broadcasting to a host too), sending to
    // "quv.network.port"; its id, or -1 after "** ERROR: Failed to connect to
    // '<host>'" (the host text is 255.255.255.255 for null).
    int AddNetwork(const char* host, bool broadcast);
    // Sends one datagram; a failure logs its line. Nothing for a bad id.
    void Network_Send(int id, const char* data, unsigned length);
    // The port of the sender's later sends. Nothing for a bad id.
    void Network_SetPort(int id, int port);
    // Listens on the port (or stops): at once when the network receiver
    // exists, else when the first NETWORK_EVENT handler registers.
    void Network_ListenPort(int port, bool listen);
    // This computer's name (the host name up to its first '.'); "" when it
    // cannot be read, and the next call tries again.
    const char* Network_GetComputerName();
    // The first address of that name as dotted text; "" when unknown.
    const char* Network_GetComputerIPAddress();
    // Opens a mailbox to the target ("." this computer, "*" every machine,
    // else a host name or dotted address); its id, or -1 after "** ERROR:
    // Failed to open mailbox for '<target>'".
    int AddMailbox(const char* target);
    // Sends the text, after this computer's prefix. Nothing for a bad id.
    void Mail_Send(int id, const char* text);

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

    // Removes the node (with children: every engine node below it too, children
    // first); false for an id that names nothing (scene/QuvGraphFacade.cpp).
    bool Node_Remove(int id, bool children);
    bool View_Remove(int id);
    bool Window_Remove(int id);
    // Removes a scene (never scene 0: "** ERROR: Cannot delete main scene");
    // views showing it show scene 0; false when it cannot (scene/QuvGraphFacade.cpp).
    bool Scene_Remove(int id);
    bool Media_Remove(int id);
    bool SoundMixer_Remove(int id);
    // Unlinks the path and frees its id (with children: its points' ids first)
    // (anim/QuvPathFacade.cpp).
    bool Path_Remove(int id, bool children);
    // Unlinks the point and frees its id; paths that hold it keep it.
    bool ControlPoint_Remove(int id);
    bool Shader_Remove(int id);
    bool Uniform_Remove(int id);
    bool Tex_Remove(int id, int kind);
    bool Network_Remove(int id);
    bool Mail_Remove(int id);
    bool Link_Remove(int id);
    bool Linkable_Remove(int id);

    // ---- Extensions (events/plugins/QuvExtensionFacade.cpp) --------------------
    //
    // Extension ids name loaded extension instances of the current context; a
    // further AddExtension of a loaded library answers the first id unless
    // that instance allowed more. Extensions are never removed.

    // Loads the library, hands it the application interface and makes its
    // extension with the record (which is emptied); -1 on failure.
    int AddExtension(const char* library, quv::Data& data);
    // The library's name as loaded; null for a bad id.
    const char* Extension_GetFilename(int id);
    // The extension's getName(); null for a bad id.
    const char* Extension_GetName(int id);
    // The extension's command; nothing for a bad id.
    void Extension_Command(int id, quv::Data& data);
    // Adds "quv_node", "osg_node" and "osg_root" to the record, then the
    // extension's modifyNode; nothing when either id is bad.
    void Extension_ModifyNode(int id, int node, quv::Data& data);
    // Adds "quv_texture" and "osg_texture" (Tex_Get(texture, kind)), then
    // modifyTexture; nothing when the id is bad or no texture is found.
    void Extension_ModifyTexture(int id, int texture, int kind, quv::Data& data);
    // Adds "quv_linkable" (Linkable_Get(linkable, type)), then modifyLinkable;
    // nothing when the id is bad or no linkable is found.
    void Extension_ModifyLinkable(int id, int linkable, int type, quv::Data& data);

    // ---- Extension objects (events/plugins/QuvExtensionObjectFacade.cpp) -------

    // The extension's createNode placed like every new node; -1 for a
    // refused target, a bad extension id or nothing usable.
    int AddExtensionNode(int extension, int index, int parent, quv::Data& data);
    // The extension's createTexture in the texture table; -1 on failure.
    int AddExtensionTexture(int extension, quv::Data& data);
    // The extension's createSensor (the record gets "callback" unless it has
    // one) in the extension-sensor table; -1 on failure.
    int AddExtensionSensor(int extension, quv::Data& data);
    // Registers the sensor (its existing id when registered); -1 for null.
    int AddExtensionSensor(quv::ExtensionSensor* sensor);
    // The extension's createObject in the extension-object table; -1 on failure.
    int AddExtensionObject(int extension, quv::Data& data);
    // A further sensor of the sensor group; -1 when the id names no group or
    // the group gives no sensor.
    int Extension_GetSensorGroupChild(int sensor, quv::Data& data);
    // Unlinks the sensor, then takes it out of its table; false for a bad id.
    bool Extension_RemoveSensor(int id);
    // Takes the object out of its table; false for a bad id.
    bool Extension_RemoveObject(int id);
    // Command of an extension node (kind 14); nothing for other nodes.
    void Extension_CommandNode(int node, quv::Data& data);
    // Command of an extension texture (Tex_Get(id, 0)); nothing for others.
    void Extension_CommandTexture(int texture, quv::Data& data);
    // The sensor's command and reset; nothing for a bad id.
    void Extension_CommandSensor(int id, quv::Data& data);
    void Extension_ResetSensor(int id, quv::Data& data);
    // The object's command; nothing for a bad id.
    void Extension_CommandObject(int id, quv::Data& data);
    // The sensor's data block and its float count; null and 0 for a bad id.
    const float* Extension_GetSensorData(int id, std::uint64_t& count);
    // The sensor's getName(); null for a bad id.
    const char* Extension_GetSensorName(int id);
    // 0 for a bad id.
    int Extension_GetSensorButtonCount(int id);
    // The button bit mask; 0 for a bad id.
    int Extension_GetSensorButtonState(int id);
    // The state of one button; 0 for a bad id.
    int Extension_GetSensorButtonState(int id, int button);

    // ---- Sensor plug-ins (events/plugins/QuvSensorFacade.cpp) ---------------
    //
    // Sensor ids name instances of sensor plug-in libraries in the current
    // context; there is no member that removes one.

    // Loads the library (or reuses a loaded one) and initialises a new
    // instance; its id, or -1 when the library cannot be loaded, lacks an
    // entry point or fails to initialise.
    int AddSensor(const char* library);
    // The same for a renderer plug-in, which draws with OpenGL in the scene's
    // world each time the scene is drawn; -1 also for a bad scene id.
    int AddRenderer(int scene, const char* library);
    // The library name as given to AddSensor; null for a bad id.
    const char* Sensor_GetFilename(int id);
    // The description the plug-in wrote; null for a bad id.
    const char* Sensor_GetName(int id);
    // The data block with count set to its number of floats; null (count
    // untouched) for a bad id.
    float* Sensor_GetData(int id, int& count);
    // The plug-in's "ResetSensor"; nothing for a bad id.
    void Sensor_Reset(int id);
    // Value, x, y, z and text (at most 127 bytes) to "CommandSensor";
    // nothing for a bad id or a plug-in without that entry.
    void Sensor_Command(int id, float value, float x, float y, float z, const char* text);

    // ---- Custom-node plug-ins (events/plugins/QuvCustomPluginFacade.cpp) --------

    // An instance of the library made with the command, text (cut to 99
    // characters) and parameters, with its node; -1 on failure.
    int AddCustomPlugin(const char* library, int command, const char* text, float a, float b, float c, float d);
    // A custom node (kind 4) over a new instance's node, placed like every
    // new node; -1 for a refused target (nothing loaded) or a failed plug-in.
    int AddCustomChild(const char* library, int index, int parent, int command, const char* text, float a, float b,
                       float c, float d);

    // ---- Modifiers (events/plugins/QuvModifierFacade.cpp) ----------------------
    //
    // One modifier per library and context; it lives until shutdown.

    // The modifier of the library (the existing id when it is loaded); -1 on failure.
    int AddModifier(const char* library);
    // Command, text (cut to 99 characters) and parameters; nothing for a bad id.
    void Modifier_SetParams(int id, int command, const char* text, float a, float b, float c, float d);
    // Hands the node's model to the plug-in; nothing when either id is bad.
    void Modifier_ModifyNode(int id, int node);
    // Hands the scene's world root to the plug-in; nothing when either id is bad.
    void Modifier_ModifyScene(int id, int scene);
    // Hands Tex_Get(texture, kind) to the plug-in; nothing when there is none.
    void Modifier_ModifyTexture(int id, int texture, int kind);
    // The plug-in's "CommandModifier"; nothing for a bad id.
    void Modifier_Command(int id);
    // The data block with its float count; null, count untouched, for a bad id.
    float* Modifier_GetData(int id, int& count);

    // ---- Image generators (events/plugins/QuvImageGenFacade.cpp) -----------

    // Loads the library (or reuses a loaded one) and initialises a new
    // generator with the command; its texture id, or -1.
    int AddImageGen(const char* library, int command, const char* text, float p0, float p1, float p2, float p3);
    // Sets and sends the command; nothing when the id is no image generator.
    void ImageGen_Command(int id, int command, const char* text, float p0, float p1, float p2, float p3);
    // The generator's data block with count set; null and count 0 when the
    // id is no image generator.
    float* ImageGen_GetData(int id, int& count);

    // ---- Scenes and graph structure (scene/QuvGraphFacade.cpp) ----------------
    //
    // Placement targets are pairs (index, parent code): a parent code is a
    // node id, or -1/-2 the scene root (-2 also gives the node reference frame
    // 2), -3 the scene's screen layer, -4 the window overlay, -5 the window
    // world layer, -6 the window render-node scene, -7/-8 the window's default
    // GUI canvas; the index names the scene or the window. A non-negative id
    // that names no node places in the scene. Members with a result return -1
    // when the target, an id or the name is bad.

    // Makes a scene; returns its id.
    int AddScene();
    // Enters a new node of any kind: its model goes under its transform, it
    // gets an id, it is placed at the target (whose index the caller checked)
    // and joins the current resource context. Returns the id.
    int AddNode(QuvNode* node, int index, int parent);
    // Makes a group at the target; returns its id.
    int AddGroup(int index, int parent);
    // Makes a text node showing the text at the target (flags bit 1: 3D
    // text); in a screen parent its font size is 100. Its id, or -1.
    int AddText(int index, int parent, const char* text, int flags);
    // Makes a white, unlit texture quad of that size at the target (a size
    // that is not positive gives 1 x 1). Its id, or -1.
    int AddTextureQuad(int index, int parent, float width, float height);
    // Moves the node from all its parents to the target (a node parent with a
    // name: its named group); an ortho node under a non-ortho node parent
    // becomes non-ortho. A node parent that refuses the node (a cycle, logged
    // "** ERROR: Recursive subgraph detected, cannot add node to parent", or
    // a missing group) leaves the node where it was.
    void Node_SetParent(int id, int parent, int index, const char* name);
    // Adds the target as one more parent of the node.
    void Node_AddParent(int id, int parent, int index, const char* name);
    // Takes the node out of the target (every link to it there).
    void Node_RemoveParent(int id, int parent, int index);
    // Detaches the node from every parent.
    void Node_ClearParents(int id);
    // Appends the ids of the nearest engine nodes below the node (each once).
    void Node_GetChildList(int id, std::list<int>& ids);
    // Appends the ids of the nearest engine nodes above the node, not
    // crossing a scene root (each once).
    void Node_GetParentList(int id, std::list<int>& ids);
    // Whether b is a or lies anywhere below a; false unless both name nodes.
    bool Node_IsChild(int a, int b);
    // Whether b is a or lies anywhere above a; false unless both name nodes.
    bool Node_IsParent(int a, int b);
    // Splices a new group above the first sub-node of that name in the
    // node's model; its id, or -1 ("** ERROR: Could not find child with name
    // '<name>'" when nothing carries the name).
    int Node_InsertGroupAbove(int id, const char* name);
    // Splices a new group below the first group of that name (its children
    // move into it); its id, or -1 with the same message also when the
    // sub-node is no group (a geode).
    int Node_InsertGroupBelow(int id, const char* name);
    // A deep copy of the node placed at the target; its id, or -1
    // ("** ERROR: Failed to copy node" when the kind cannot copy).
    int Node_Copy(int index, int parent, int id);
    // A node sharing the node's content placed at the target; its id, or -1
    // ("** ERROR: Failed to clone node" when the kind cannot clone).
    int Node_Clone(int index, int parent, int id);

    // ---- Model loading (scene/QuvLoadFacade.cpp) --------------------------------
    //
    // Load flags: 0x3 frame mode (0 by extension, 1 and 3 as read, 2 stood
    // upright unless marked), 0x1c cache mode (4 none, 8 copy, 16 clone; none
    // set: "quv.model.cache", default 4), 0x20 asynchronous, 0x80 Collada unit
    // scale, 0x100 buffer through a temporary file, 0x1e00 effect generation,
    // 0x2000 keep Collada node names, 0x4000 drop light sources, 0x8000 ignore
    // the scene-settings block.

    // A model node read from the file, placed at the target; its id, or -1
    // ("** ERROR: Failed to load model: '<file>'"). With cache mode 8 or 16 a
    // file name seen before (spelled exactly so) gives a copy or clone of the
    // cached node without reading. With 0x20 the node is placed empty at once
    // and filled in later (load status 1, then "ASYNC_EVENT").
    int AddChild(int index, int parent, const char* file, int flags);
    // The same from bytes; the name picks the reader by its extension. No
    // cache; -1 after the reader's own error lines.
    int AddChildFromBuffer(int index, int parent, const char* name, const char* buffer, unsigned int length,
                           int flags);

    // ---- Text nodes (scene/QuvTextFacade.cpp) ----------------------------------
    //
    // They act only on a node of kind 1 (not on the text-bearing widgets).

    // Sets the thickness ratio of the text's style and lays the text out again
    // when it changes.
    void Text_SetThickness(int id, float thickness);
    // The thickness ratio of the text's style; 0 for any other id.
    float Text_GetThickness(int id);

    // ---- On-the-fly geometry (scene/QuvPrimitiveFacade.cpp) ---------------------
    //
    // The building members act on the calling thread's layer (the node it is
    // building) and do nothing while it has none. The editing members act only
    // on a node of kind 3; negative vertex indices count from the end and
    // invalid ones do nothing (getters keep the defaults they write first).

    // The calling thread's node being built; with create, a new one when it
    // has none; null otherwise.
    osg::ref_ptr<QuvPrimitive> getThreadLayer(bool create);
    // The calling thread has no node being built any more.
    void endThreadLayer();
    // Selects or makes the named layer (null is "") of the thread's node,
    // making the node first; the OpenGL primitive mode starts at the next vertex.
    void OTF_StartLayer(int type, const char* name);
    void OTF_Vertex(float x, float y, float z);
    void OTF_Normal(float x, float y, float z);
    void OTF_TexCoord(float s, float t, float r, int unit);
    void OTF_VertexColor(float r, float g, float b, float a);
    void OTF_LineSize(float width);
    void OTF_PointSize(float size);
    // Places the thread's node at the target, unlit, with a material of the
    // current colour; its id, or -1 without a node or target (the node then
    // stays with the thread).
    int OTF_EndLayer(int index, int parent);
    // The same selection on a finished node.
    void OTF_StartLayer(int id, int type, const char* name);
    // Appends a vertex repeating the last attributes; its index, or -1.
    int OTF_AddVertex(int id, float x, float y, float z);
    // Removes count vertices from the index (negative: up to that position
    // from the end); primitive sets and handles follow the vertices that stay.
    void OTF_RemoveVertex(int id, int index, int count);
    // The number of vertices; 0 for any other id.
    int OTF_GetVertexCount(int id);
    void OTF_SetVertex(int id, int index, float x, float y, float z, int mode);
    // Writes (0, 0, 0) first.
    void OTF_GetVertex(int id, int index, float* out, int mode);
    void OTF_SetNormal(int id, int index, float x, float y, float z, int mode);
    // Writes (0, 0, 0) first.
    void OTF_GetNormal(int id, int index, float* out, int mode);
    void OTF_SetTexCoord(int id, int index, float s, float t, float r, int unit);
    // Writes (0, 0, 0) first.
    void OTF_GetTexCoord(int id, int index, float* out, int unit);
    void OTF_SetVertexColor(int id, int index, float r, float g, float b, float a);
    // Writes (0, 0, 0, 1) first.
    void OTF_GetVertexColor(int id, int index, float* out);
    // The linkable id of the vertex's handle (the same on every call); -1.
    int OTF_GetVertexLinkable(int id, int index);

    // ---- Lights (scene/QuvLightFacade.cpp) --------------------------------------
    //
    // The Light_ members act only on a node of kind 15; any other id does
    // nothing (Light_GetEnabled false, Light_GetNumber -1, Light_GetShadowMode 0).

    // A light in the light group placed at the target; its id, or -1.
    int AddLight(int group, int index, int parent);
    // Position in the facade frame (w 0: directional).
    void Light_SetPosition(int id, float x, float y, float z, float w);
    void Light_SetDirection(int id, float x, float y, float z);
    void Light_SetSpotExponent(int id, float exponent);
    // 180 is kept; other cutoffs are clamped to 0..90.
    void Light_SetSpotCutoff(int id, float cutoff);
    void Light_SetConstantAttenuation(int id, float value);
    void Light_SetLinearAttenuation(int id, float value);
    void Light_SetQuadraticAttenuation(int id, float value);
    void Light_SetIntensity(int id, float intensity);
    void Light_SetEnabled(int id, bool enabled);
    // The light's own switch (true also while its group is inactive).
    bool Light_GetEnabled(int id);
    // The OpenGL light number 0-7.
    int Light_GetNumber(int id) const;
    // 0 none, 1 depth map.
    void Light_SetShadowMode(int id, int mode);
    int Light_GetShadowMode(int id);
    // Switches the lights of the old group off and those of the new group on.
    void Light_SetActiveGroup(int group);
    // The active light group (0 at start).
    int Light_GetActiveGroup();

    // ---- Sub-node handles (scene/QuvSubNodeFacade.cpp) ------------------------

    // A node id for the named part of the node's model (flags 1: the part is
    // replaced by the handle's transform); the same id on every request; -1,
    // with "** ERROR: Could not find child with name '<name>'" when the node
    // has no such part (the model itself included).
    int Node_GetChild(int id, const char* name, int flags);
    // A linkable id over the named transform of the node's model, the same on
    // every request; -1 with "** ERROR: Transform linkable failed (...)".
    int Node_GetTransformLinkable(int id, const char* name);
    // A texture id for the texture on the unit of the node (or its named
    // sub-node), the same on every request; writes its source kind (0 first);
    // -1 when there is none.
    int Node_GetTexture(int id, int& kind, const char* name, int unit, int flags);

    // ---- Intersections (scene/QuvIntersectFacade.cpp) -------------------------

    // Tests the segment (facade frame) against the scene's world and appends
    // one record per hit of a live engine node, nearest first; flags 1 first
    // hit only, 2 skip back faces, 4 fill name paths and ids. False for an
    // unknown scene or when the list stays empty.
    bool Scene_Intersect(int id, std::list<QuvIntersectInfo>& hits, float x1, float y1, float z1, float x2,
                         float y2, float z2, int flags);
    // Tests the segment, given in the frame of the mode (0-5), against the
    // node; hits of geometry below it that no other engine node answers for
    // report the node itself. False for an unknown node or mode.
    bool Node_Intersect(int id, int mode, std::list<QuvIntersectInfo>& hits, float x1, float y1, float z1,
                        float x2, float y2, float z2, int flags);

    // ---- Nodes (scene/QuvNodeFacade.cpp) --------------------------------------
    //
    // Each member finds the node by id in the current context and calls the
    // QuvNode operation of the same name (or the one noted), passing the
    // other arguments unchanged. For an id that names nothing (a negative id
    // included) a member does nothing; getters return 0, false, 0.0 or null,
    // Node_GetType -1, Node_GetShapeType -1 and Node_GetAlpha 1.0. Getters
    // that fill an array write a neutral value first (zeros; unit scale;
    // quaternion and colour (0, 0, 0, 1); axis (0, 1, 0) angle 0; look vector
    // (0, 0, 1, 0, 1, 0); identity matrix); list, map and statistics getters
    // leave their output untouched.

    // The node (not counted), or null.
    QuvNode* Node_Get(int id);
    // The kind code; -1 for an unknown id.
    int Node_GetType(int id);
    // QuvNode::Hint inside the yield bracket.
    void Node_Hint(int id, int hint, const char* name, int flags);
    // Writes the model to the file inside the yield bracket; false for an
    // unknown id or when nothing was written.
    bool Node_Save(int id, const char* fileName);

    void Node_SetTranslation(int id, float x, float y, float z, int mode);       // SetPosition
    void Node_GetTranslation(int id, float* out, int mode);                      // GetPosition
    void Node_SetRotationAxisAngle(int id, float x, float y, float z, float angle, int mode); // SetAxisAngle
    void Node_GetAxisAngle(int id, float* out, int mode);
    void Node_SetRotationQuat(int id, float x, float y, float z, float w, int mode); // SetQuat
    void Node_GetQuat(int id, float* out, int mode);
    void Node_SetRotationEuler(int id, float yaw, float pitch, float roll, int mode); // SetEuler
    void Node_GetEuler(int id, float* out, int mode);
    void Node_SetLookAt(int id, float x, float y, float z, float roll, int mode); // LookAt
    void Node_GetLookVector(int id, float* out, int mode);                       // GetVector
    void Node_SetScale(int id, float x, float y, float z, int mode);
    void Node_GetScale(int id, float* out, int mode);
    void Node_SetCenter(int id, float x, float y, float z);
    void Node_GetCenter(int id, float* out, int mode);
    void Node_SetMatrix(int id, const float* m, int mode, const char* name);
    void Node_GetMatrix(int id, float* out, int mode, const char* name);
    void Node_SetBillboard(int id, int mode);
    int Node_GetBillboard(int id);
    void Node_SetAutoScale(int id, int value);
    int Node_GetAutoScale(int id);
    void Node_SetReferenceFrame(int id, int frame);
    int Node_GetReferenceFrame(int id);
    void Node_SetVisible(int id, int value, const char* name, int flags);
    bool Node_GetVisible(int id, const char* name, int flags);
    void Node_GetBoundingBox(int id, float* out, int mode, const char* name, int flags);
    void Node_GetBoundingSphere(int id, float* out, int mode, const char* name, int flags);
    void Node_SetBoxTransform(int id, unsigned bits);
    unsigned Node_GetBoxTransform(int id);
    void Node_SetBoxPivot(int id, float x, float y);
    void Node_GetBoxPivot(int id, float* out);
    void Node_SetBoxAnchor(int id, float left, float bottom, float right, float top);
    void Node_GetBoxAnchor(int id, float* out);
    void Node_SetBoxOffset(int id, float left, float bottom, float right, float top);
    void Node_GetBoxOffset(int id, float* out);

    void Node_SetRenderLimitMode(int id, int bits);
    void Node_SetRenderToWindowMode(int id, int mode, bool renderNodeException);
    // Also needs the window id to name a window.
    void Node_AddRenderToWindow(int id, int windowId);
    void Node_SetRenderToRenderNodeMode(int id, int mode, bool renderNodeOnly);
    // Also needs the second id to name a render node (kind 16).
    void Node_AddRenderToRenderNode(int id, int renderNodeId);

    void Node_SetOpMode(int id, int mode);
    int Node_GetOpMode(int id);
    int Node_GetAsyncStatus(int id);
    const char* Node_GetFilename(int id);
    void Node_ClearAttribute(int id, int type, const char* name, int member, int flags);
    void Node_ClearUniform(int id, const char* uniform, const char* name, int flags);
    void Node_ClearEffect(int id, const char* effect, const char* name, int flags);
    void Node_DisableEffect(int id, const char* effectType, const char* name, int flags);
    void Node_SetMode(int id, const char* name, int mode, bool value, int flags, int unit);
    void Node_SetDrawOrder(int id, int binNumber, const char* name, int binKind, int flags);
    void Node_SetNodeMask(int id, unsigned mask, const char* name, int operation, int flags);
    unsigned Node_GetNodeMask(int id, const char* name, int flags);
    void Node_SetZOffset(int id, float units, float factor, const char* name, int flags);
    void Node_SetAppearance(int id, unsigned bits, const char* name, int unit, int flags);
    void Node_SetColor(int id, float r, float g, float b, const char* name, int mode, int flags);
    void Node_GetColor(int id, float* out, const char* name, int mode, int flags);
    void Node_SetAlpha(int id, float alpha, const char* name, int flags);
    float Node_GetAlpha(int id, const char* name, int flags);
    void Node_SetTextureBlend(int id, const QuvTextureCombiner* combiner, const char* name, int unit, int flags);
    void Node_SetTextureGen(int id, const QuvTextureGen* gen, const char* name, int unit, int flags);
    void Node_SetTextureMatrix(int id, const float* m, bool scaleByRect, const char* name, int unit,
                               int flags);                                                  // SetTexMat
    void Node_SetTextureAnisotropy(int id, float value, const char* name, int unit, int flags); // SetTexAnisotropy
    void Node_SetTexQuadDisplayMode(int id, int mode, const char* name, int flags);
    int Node_GetTexQuadDisplayMode(int id, const char* name, int flags);
    void Node_SetCullFace(int id, int mode, const char* name, int flags);
    void Node_SetDepthFunc(int id, int function, const char* name, int flags);
    void Node_SetDepthRange(int id, float nearValue, float farValue, const char* name, int flags);
    void Node_SetAlphaFunc(int id, int function, float reference, const char* name, int flags);
    void Node_SetBlendFunc(int id, int source, int destination, int sourceAlpha, int destinationAlpha,
                           const char* name, int flags);
    void Node_SetBlendColor(int id, float r, float g, float b, float a, const char* name, int flags);
    void Node_SetStencilFunc(int id, const QuvStencilFunc* stencil, const char* name, int flags);
    void Node_SetPolygonMode(int id, int mode, const char* name, int flags);
    void Node_SetLineWidth(int id, float width, const char* name, int flags);
    void Node_SetPointSize(int id, float size, const char* name, int flags);
    void Node_SetClipPlane(int id, int plane, float a, float b, float c, float d, int mode, const char* name,
                           int flags);
    // Source kind 3 hands the node no texture (whatever the texture id);
    // other kinds need Tex_Get to find the texture.
    void Node_SetTexture(int id, int texture, const char* name, int unit, int sourceUnit, const char* uniformName,
                         int kind, int flags);
    void Node_SetScreenGrabTexture(int id, int texture, int kind, const char* name, int flags);
    // Need Tex_Get to find the texture.
    void Node_SetBumpMap(int id, int texture, const char* name, int unused, int light, int kind);
    void Node_UnapplyTexture(int id, int texture, int kind, int unit, const char* name, int flags); // RemoveTexture
    // Each needs the second id to name an object of its family.
    void Node_ApplyShader(int id, int shader, const char* name, int flags);
    void Node_UnapplyShader(int id, int shader, const char* name, int flags);
    void Node_ApplyUniform(int id, int uniform, const char* name, int flags);
    void Node_UnapplyUniform(int id, int uniform, const char* name, int flags);
    void Node_ApplyEffect(int id, int effect, const char* name, int flags);
    void Node_UnapplyEffect(int id, int effect, const char* name, int flags);
    void Node_ApplyEffectComposer(int id, int composer, const char* name, int flags);
    void Node_UnapplyEffectComposer(int id, int composer, const char* name, int flags);
    void Node_ApplyVertexProgram(int id, int program, const char* name, int flags);
    void Node_ApplyFragmentProgram(int id, int program, const char* name, int flags);
    // An unknown composer id generates without a composer.
    void Node_GenerateEffects(int id, int composer, int mode, const char* name, int flags);
    // A new unnumbered uniform of the type code with element 0 set from the
    // values, put on the node.
    void Node_SetUniformBool(int id, const char* uniform, int typeCode, const bool* values, const char* name,
                             int flags);
    void Node_SetUniformInt(int id, const char* uniform, int typeCode, const int* values, const char* name,
                            int flags);
    void Node_SetUniformFloat(int id, const char* uniform, int typeCode, const float* values, const char* name,
                              int flags);
    void Node_GetStats(int id, QuvNodeStats& stats, const char* name, int flags);
    void Node_GetNodeNames(int id, const char* name, unsigned kinds, std::list<std::string>& names,
                           int flags);                                                      // GetSubNodeNames
    void Node_GetDescriptionList(int id, const char* name, std::list<std::string>& descriptions, int flags);
    void Node_GetDescriptionMap(int id, const char* name,
                                std::map<std::string, std::list<std::string>>& descriptions, int flags);
    void Node_Optimize(int id, int options);
    void Node_CommandParticleSystem(int id, int command, float x, float y, float z, const char* name, int flags);

    void Node_Reset(int id); // ResetPhysics
    void Node_CommandPhysics(int id, quv::Data& data);
    void Node_CommandShape(int id, int shape, quv::Data& data);
    void Node_ApplyForce(int id, float x, float y, float z, float value, int mode);
    void Node_ApplyForceAtPosition(int id, float x, float y, float z, float value, int mode, float px, float py,
                                   float pz, int positionMode);
    void Node_ApplyTorque(int id, float x, float y, float z, float value, int mode);
    void Node_SetVelocity(int id, float x, float y, float z, int mode); // SetLinearVelocity
    void Node_GetVelocity(int id, float* out, int mode);                // GetLinearVelocity
    void Node_SetAngularVelocity(int id, float x, float y, float z, int mode);
    void Node_GetAngluarVelocity(int id, float* out, int mode);         // GetAngularVelocity
    void Node_SetShapePosition(int id, int shape, float x, float y, float z);
    void Node_GetShapePosition(int id, int shape, float* out);
    void Node_SetShapeRotation(int id, int shape, float x, float y, float z, float w);
    void Node_GetShapeRotation(int id, int shape, float* out);
    void Node_SetShapeMaterial(int id, int shape, int property, float value);
    float Node_GetShapeMaterial(int id, int shape, int property);
    int Node_GetShapeType(int id, int shape);
    void Node_GetPhysicsShapes(int id, std::list<int>& shapes);

    void Node_SetProperty(int id, const char* property, float* values, int count);
    int Node_GetProperty(int id, const char* property, float* values, int count);
    void Node_SetEncoding(int id, int encoding);
    int Node_GetEncoding(int id);
    void Node_SetText(int id, const char* text);
    const char* Node_GetText(int id);
    void Node_SetAlignment(int id, int alignment, const char* part);
    int Node_GetAlignment(int id, const char* part);
    void Node_SetTextOverflow(int id, int bits, const char* unused);
    int Node_GetTextOverflow(int id, const char* unused);
    void Node_SetFontHint(int id, int bits, int operation);
    int Node_GetFontHint(int id);
    void Node_SetFont(int id, const char* font);
    const char* Node_GetFont(int id);
    void Node_SetFontSize(int id, int size);
    int Node_GetFontSize(int id);
    void Node_SetResolution(int id, float resolution);
    float Node_GetResolution(int id);
    void Node_SetLineSpacing(int id, float spacing);
    float Node_GetLineSpacing(int id);
    void Node_SetBackdrop(int id, int type);
    int Node_GetBackdrop(int id);
    void Node_SetBackdropOffset(int id, float offset);
    float Node_GetBackdropOffset(int id);

    void Node_GetAnimationNames(int id, std::list<std::string>& names, const char* name, int flags);
    float Node_GetAnimationDuration(int id, const char* name, int flags);
    float Node_GetAnimationTime(int id, const char* name, int flags);
    void Node_SetAnimationTime(int id, float time, const char* name, int flags);
    int Node_GetAnimationFrameCount(int id, const char* name, int flags);
    int Node_GetAnimationFrame(int id, const char* name, int flags);
    void Node_SetAnimationFrame(int id, int frame, const char* name, int flags);
    int Node_GetAnimationState(int id, const char* name, int flags);
    void Node_SetAnimationState(int id, int state, const char* name, int flags);
    float Node_GetAnimationSpeed(int id, const char* name, int flags);
    void Node_SetAnimationSpeed(int id, float speed, const char* name, int flags);
    int Node_GetAnimationLoopMode(int id, const char* name, int flags);
    void Node_SetAnimationLoopMode(int id, int mode, const char* name, int flags);

    // ---- Custom nodes (scene/QuvCustomNodeFacade.cpp) -------------------------

    // The plug-in id of a custom node (kind 4); -1 for any other node, an
    // unknown id, or while no plug-in is attached.
    int CustomNode_GetPluginID(int id);
    // Fills the plug-in's command fields and sends them; nothing without a plug-in.
    void CustomNode_Command(int id, int command, const char* text, float a, float b, float c, float d);
    // The plug-in's float data with its length in count; null, count untouched,
    // without a plug-in.
    const float* CustomNode_GetData(int id, int& count);

    // ---- Views (render/QuvViewFacade.cpp) --------------------------------------
    //
    // Each member finds the view by id in the current context; an unknown id
    // does nothing, and a getter leaves the output it pre-filled (given below).

    // The view (not counted), or null.
    QuvView* View_Get(int view);
    // QuvView::SetScene; nothing for an unknown scene.
    void View_SetScene(int view, int scene, int which);
    // The right scene's id for eye 2, else the left scene's; -1 for none.
    int View_GetScene(int view, int eye);
    // Pre-filled (0, 0, 0).
    void View_GetTranslation(int view, float* out);
    void View_SetTranslation(int view, float x, float y, float z, unsigned mode, int type);
    void View_SetLookAt(int view, float x, float y, float z, float roll, unsigned bits);
    void View_SetRotationAxisAngle(int view, float x, float y, float z, float angle, unsigned bits, int type);
    void View_SetRotationQuat(int view, float x, float y, float z, float w, unsigned bits, int type);
    void View_SetRotationEuler(int view, float yaw, float pitch, float roll, unsigned bits, int type);
    // Pre-filled (0, 0, 0).
    void View_GetRotationEuler(int view, float* out, unsigned bits);
    // Pre-filled (0, 0, 0, 1).
    void View_GetRotationQuat(int view, float* out, unsigned bits);
    // Pre-filled (0, 1, 0, 0).
    void View_GetRotationAxisAngle(int view, float* out, unsigned bits);
    // Pre-filled (0, 0, 1, 0, 1, 0).
    void View_GetLookVector(int view, float* out, unsigned bits);
    // Pre-filled with the identity.
    void View_GetMatrix(int view, float* out, unsigned bits);
    void View_SetMatrix(int view, const float* m, unsigned bits, int type);
    void View_Reset(int view, unsigned bits);
    void View_SetEyeHeight(int view, float height, bool alsoPosition);
    void View_SetVelocity(int view, float x, float y, float z, int type);
    // Pre-filled (0, 0, 0).
    void View_GetVelocity(int view, float* out, int type);
    void View_SetGravity(int view, float gravity);
    void View_SetStepSize(int view, float size);
    void View_SetCollisionBuffer(int view, float buffer);
    void View_SetCollision(int view, bool on);
    void View_MoveRelative(int view, int mode);
    void View_Move(int view, float x, float y, float z, unsigned mode);
    // The id under which the current context's node table holds the view's
    // head light; -1 without one.
    int View_GetHeadLight(int view);

    // ---- Hotspots (events/QuvHotspotFacade.cpp) -------------------------------

    // Adds (or replaces) a hotspot region; the first call makes the tester
    // over view 0 of the current context.
    void Hotspot_Add(int id, int type, int node, float a, float b, float c, float d, float e, float f);
    // Forgets the hotspot; nothing without a tester or for an unknown id.
    void Hotspot_Remove(int id);

    // ---- Scenes (scene/QuvSceneFacade.cpp) ------------------------------------
    //
    // Each member finds the scene by id; nothing (0, null) for an unknown id.

    // The scene (not counted), or null.
    QuvScene* Scene_Get(int id);
    // Shows, hides or toggles the world (-1), the screen layer (-3) or the scene.
    void Scene_SetVisible(int id, int value, int parent);
    // QuvScene::Hint inside the yield bracket.
    void Scene_Hint(int id, int hint);
    void Scene_SetFogColor(int id, float r, float g, float b, float a);
    void Scene_SetFog(int id, int mode, float start, float end, float density);
    // Adds the statistics of the whole scene; the record is untouched for an unknown id.
    void Scene_GetStats(int id, QuvNodeStats& stats);
    // Appends the engine node ids of the world (-1) or the screen layer.
    void Scene_GetNodeList(int id, int parent, std::list<int>& ids, bool all);
    // Mode -7 switches the physics engine (started first) and never reaches
    // the scene; other modes go to QuvScene::SetMode.
    void Scene_SetMode(int id, int mode, bool value, int operation, int parent);

    // ---- Textures (effects/textures/QuvTextureFacade.cpp) ---------------------

    // The texture of the id: kind 0 from the texture table; null otherwise.
    QuvTexture* Tex_Get(int id, int kind);
    // Loads the file (flags 0x08 copy, 0x10 share a loaded texture of the
    // same kind and name; 0x20 in the background); the id, -1 when loading fails.
    int AddTexture(const char* file, int kind, int flags);
    // Registers the texture (not null); its id.
    int AddTexture(QuvTexture* texture);
    // AddTexture from bytes, without the cache; -1 when reading fails.
    int AddTextureFromBuffer(const char* name, int kind, const char* buffer, unsigned size, int flags);
    // A texture without image for render nodes; its id (a bad format is only logged).
    int AddRenderTexture(int kind, int format, int width, int height, int depth);
    // A texture of zeroed images; -1 when it cannot be made.
    int AddBlankTexture(int kind, int format, int width, int height, int depth);
    // A registered copy of a kind 0 texture; -1 otherwise.
    int Tex_Copy(int id, int kind);
    void Tex_Unapply(int id, int kind, int unit);
    // Kind 0 only; 0x20 loads in the background (true). False for another kind or a free id.
    bool Tex_LoadFile(int id, const char* file, int face, int kind, int flags);
    bool Tex_LoadBuffer(int id, const char* name, const char* buffer, unsigned size, int face, int kind, int flags);
    // The texture table only; false for a free id or refused data.
    bool Tex_SetImageData(int id, int format, int width, int height, int depth, const char* data, int size, int face);
    bool Tex_Save(int id, int kind, const char* file, int face);
    bool Tex_SaveToBuffer(int id, int kind, const char* name, std::ostream& stream, int face, int type);
    // The face's image (borrowed); null when there is none.
    osg::Image* Tex_GetImage(int id, int kind, int face);
    // The face's bytes (borrowed) and their count; null with size 0 when there is no image.
    const void* Tex_GetImageData(int id, int kind, int face, unsigned& size);
    void Tex_SetPixelFormat(int id, int kind, int format);
    int Tex_GetPixelFormat(int id, int kind);       // -1 for a free id
    int Tex_GetPixelSize(int id, int kind);         // 0
    int Tex_GetType(int id, int kind);              // 0
    void Tex_GetSize(int id, int kind, int* out);   // zeros first
    const char* Tex_GetFilename(int id, int kind);  // null
    void Tex_SetFilter(int id, int which, int mode, int kind);
    int Tex_GetFilter(int id, int kind, int which); // 0
    void Tex_SetWrap(int id, int axis, int mode, int kind);
    int Tex_GetWrap(int id, int kind, int axis);    // 0
    void Tex_SetBorderColor(int id, int kind, float r, float g, float b, float a);
    void Tex_GetBorderColor(int id, int kind, float* out); // (0, 0, 0, 1) first
    void Tex_SetBorderRect(int id, int kind, float a, float b, float c, float d);
    void Tex_GetBorderRect(int id, int kind, float* out);  // zeros first
    void Tex_SetCompression(int id, int mode, int kind);
    int Tex_GetCompression(int id, int kind);       // 0
    void Tex_SetAnisotropy(int id, float value, int kind);
    float Tex_GetAnisotropy(int id, int kind);      // 1.0
    void Tex_SetAutoScale(int id, int kind, bool on, const float* matrix);
    bool Tex_GetAutoScale(int id, int kind);        // false
    void Tex_SetMode(int id, int kind, int mode, int value);
    int Tex_GetMode(int id, int kind, int mode);    // 0
    void Tex_Hint(int id, int kind, int flags);
    int Tex_GetAsyncStatus(int id, int kind);       // 0

    // ---- Shaders and uniforms (effects/textures/QuvShaderFacade.cpp) ---------

    // A new shader (flags 1 tangent, 2 binormal bindings); its id.
    int AddShader(int flags);
    // From the data path; false for a free id or a missing file.
    bool Shader_LoadVertexFile(int id, const char* file);
    bool Shader_LoadFragmentFile(int id, const char* file);
    bool Shader_LoadGeometryFile(int id, const char* file);
    // True; false for a free id.
    bool Shader_LoadVertexCode(int id, const char* code);
    bool Shader_LoadFragmentCode(int id, const char* code);
    bool Shader_LoadGeometryCode(int id, const char* code);
    // Both ids must be valid.
    void Shader_AddUniform(int id, int uniformId);
    void Shader_RemoveUniform(int id, int uniformId);
    // A negative index removes the binding.
    void Shader_SetAttribute(int id, const char* name, int index);
    // Takes the shader off every state set holding it.
    void Shader_Unapply(int id);
    // A new uniform of the type code with count elements; its id.
    int AddUniform(const char* name, int type, int count);
    void Uniform_Unapply(int id);
    void Uniform_SetName(int id, const char* name);
    const char* Uniform_GetName(int id);   // null for a free id
    int Uniform_GetDataType(int id);       // -1
    int Uniform_GetArraySize(int id);      // 0
    void Uniform_SetValue(int id, int index, bool* values);
    void Uniform_SetValue(int id, int index, int* values);
    void Uniform_SetValue(int id, int index, float* values);
    // The element's component count; 0 (out untouched) for a free id, another family or index.
    int Uniform_GetValue(int id, int index, bool* out);
    int Uniform_GetValue(int id, int index, int* out);
    int Uniform_GetValue(int id, int index, float* out);

    // ---- Assembly programs (effects/textures/QuvProgramFacade.cpp) ------------

    // Reads the program file from the data path; its id, -1 when it cannot be read.
    int AddVertexProgram(const char* file);
    int AddFragmentProgram(const char* file);
    // Local parameter index of the program becomes (x, y, z, w).
    void VP_SetParam(int id, int index, float x, float y, float z, float w);
    void FP_SetParam(int id, int index, float x, float y, float z, float w);

    // ---- Effects and effect composers (effects/core/QuvEffectFacade.cpp) -----
    // Members on an id that names nothing do nothing and answer null, 0, false
    // or -1. A text that can be a file name is read as a file (data path
    // first), any other as the definition itself.

    // Reads a new effect; its id, -1 when the file cannot be opened or holds
    // no effect (logged).
    int AddEffect(const char* text);
    // Reads a new composer; its id, -1 as for AddEffect.
    int AddEffectComposer(const char* text);
    // Frees the id; by the effect's "effect.remove_flags" it leaves state sets
    // (1) and composers (2), else it keeps working where it was applied.
    bool Effect_Remove(int id);
    // Frees the id; the composer stays where it was applied.
    bool EffectComposer_Remove(int id);
    // Flags 1 detach the effect from every state set, 2 from every composer.
    void Effect_Unapply(int id, int flags);
    // -1 toggles; any other value enables when not 0.
    void Effect_SetEnabled(int id, int value);
    bool Effect_GetEnabled(int id);
    // Element 0 of the value property from the values (or the remove flags);
    // warns of an unknown name or too few values.
    void Effect_SetProperty(int id, const char* name, const float* values, int count);
    // The number of floats written; 0 on any failure.
    int Effect_GetProperty(int id, const char* name, float* out, int capacity);
    // Gives the texture property the texture of that id and kind.
    void Effect_SetTextureProperty(int id, const char* name, int texture, int kind);
    // The name of the Effect block, empty when it had none.
    const char* Effect_GetName(int id);
    // The Type, "default" when the text had none.
    const char* Effect_GetTypeName(int id);
    // Takes the composer off every state set holding it.
    void EffectComposer_Unapply(int id);
    // Adds the Global blocks of a text or file.
    void EffectComposer_AddGlobals(int id, const char* text);
    // Makes the effect the composer's own for its Type (replacing another).
    void EffectComposer_AddEffect(int id, int effect);
    void EffectComposer_RemoveEffect(int id, int effect);
    void EffectComposer_ClearEffects(int id);
    const char* EffectComposer_GetName(int id);
    // Appends the ids of the composer's own registered effects, by Type.
    void EffectComposer_GetEffectList(int id, std::list<int>& list);

    // ---- Physics (events/physics/QuvPhysicsFacade.cpp) ------------------------
    // One engine for all contexts, loaded by the first member that needs it.

    // Keeps the name of the engine library the next use loads, drops every
    // joint, body and the engine; true.
    bool Engine_LoadPhysics(const char* library);
    // Loads the pending engine unless one is ready; false when none is ready
    // (a failed load is not tried again until Engine_LoadPhysics).
    bool Physics_Init();
    // Releases every joint, detaches every body, then the engine and its library.
    void Physics_Destroy();
    // The engine's switch; false without an engine (never loads).
    bool Physics_GetEnabled();
    void Physics_Command(quv::Data& data);
    void Physics_SetGravity(float x, float y, float z);
    // (0, 0, 0) without an engine.
    void Physics_GetGravity(float* out);
    // The first hit along the segment; not valid with node -1 without an
    // engine or a hit on a live node (never loads).
    void Physics_IntersectLine(float x1, float y1, float z1, float x2, float y2, float z2, QuvIntersectInfo& result);
    // Appends every hit on a live node; nothing without an engine (never loads).
    void Physics_IntersectLineAll(float x1, float y1, float z1, float x2, float y2, float z2,
                                  std::list<QuvIntersectInfo>& results);
    // Appends the live nodes whose bodies touch the node's body; nothing
    // without an engine or a body (never loads).
    void Physics_IntersectNode(int id, std::list<int>& ids);
    // Gives the valid node of the id a body made from the record unless it
    // has one; needs an engine.
    void Physics_AddNode(int id, quv::Data& data);
    // Physics_AddNode with "mode" 0 (an empty body).
    void Physics_CreateNew(int id);
    // Removes the joints on the node's body, then the body.
    void Physics_RemoveNode(int id);
    // A joint between the nodes' bodies (the record names its kind); its id,
    // or -1 when neither node has a body or the engine makes none.
    int Physics_AddJoint(int node1, int node2, quv::Data& data);
    // The physics step of UPDATE_EVENT (priority 20).
    void Physics_Update(const quv::Event& event);

    // Shape members: load the engine, give the node an empty body unless it
    // has one, then add the shape; its index, or -1.
    int Node_CollideBox(int id, float x, float y, float z, const char* name);
    int Node_CollideSphere(int id, float radius, const char* name);
    int Node_CollideCapsule(int id, float radius, float length, const char* name);
    int Node_CollidePlane(int id, float a, float b, float c, float d);
    int Node_CollideCustom(int id, quv::Data& data);
    // The mesh of the other node, or of the node itself when that id is bad.
    int Node_CollideMesh(int id, int meshNode, const char* name);
    // Removes the node's body.
    void Node_CollideNone(int id);
    // A copy of the source's body; appends the new body's shape indices.
    void Node_CollideCopy(int id, int source, std::list<int>& shapes);
    // A body the engine reads from the file.
    void Node_CollideFile(int id, const char* file);
    // True, with the result naming the second node, when the engine reports
    // that node's body touching the first's; else false and not valid with node -1.
    bool Node_Colliding(int id, int other, QuvIntersectInfo& result);

    // Joint members: a bad id is one outside the joint table or freed; gets
    // answer 0, false or (0, 0, 0) for it.
    void PhysicsJoint_Remove(int joint);
    void PhysicsJoint_Reset(int joint);
    void PhysicsJoint_Command(int joint, quv::Data& data);
    void PhysicsJoint_SetEnabled(int joint, bool enable);
    bool PhysicsJoint_GetEnabled(int joint);
    void PhysicsJoint_SetCollide(int joint, bool enable);
    bool PhysicsJoint_GetCollide(int joint);
    void PhysicsJoint_SetPosition(int joint, float x, float y, float z, bool flag);
    void PhysicsJoint_GetPosition(int joint, float* out);
    void PhysicsJoint_SetAxis(int joint, int axis, float x, float y, float z);
    void PhysicsJoint_GetAxis(int joint, int axis, float* out);
    void PhysicsJoint_SetAxisParam(int joint, int axis, int parameter, float value);
    float PhysicsJoint_GetAxisParam(int joint, int axis, int parameter);
    void PhysicsJoint_SetAxisLimit(int joint, int axis, float low, float high);
    // (-1e9, 1e9) for a bad id.
    void PhysicsJoint_GetAxisLimit(int joint, int axis, float& low, float& high);
    // Stores the remove-on-break flag in the joint, then passes the mode on.
    void PhysicsJoint_SetBreakMode(int joint, int mode, float breakThreshold, float accumulatedThreshold,
                                   bool removeOnBreak);
    int PhysicsJoint_GetBreakMode(int joint);
    float PhysicsJoint_GetBreakThresh(int joint);
    float PhysicsJoint_GetAccumThresh(int joint);
    float PhysicsJoint_GetAccumDamage(int joint);
    // The node of the joint's first or second body; -1 for none.
    int PhysicsJoint_GetNode1(int joint);
    int PhysicsJoint_GetNode2(int joint);

    // ---- Render nodes (effects/textures/QuvRenderNodeFacade.cpp) -------------
    //
    // Each member acts only when the id names a render node (node kind 16) and
    // otherwise returns the default given; output arrays are filled with the
    // default before the check.

    // Makes a render node in the scene, rendering its world; its id, or -1
    // when the id names no scene.
    int AddRenderNode(int scene);
    void RenderNode_SetHUD(int id, float left, float right, float bottom, float top, bool quad);
    // Renders the scene's world (null when the id names no scene).
    void RenderNode_SetScene(int id, int scene, bool removeAll);
    // The id of the scene rendered; -1.
    int RenderNode_GetScene(int id);
    void RenderNode_SetBuffer(int id, int buffer);
    // 0.
    int RenderNode_GetBuffer(int id);
    void RenderNode_SetImplicitBufferMask(int id, int flags, int operation);
    // 0.
    int RenderNode_GetImplicitBufferMask(int id);
    void RenderNode_SetClearMask(int id, int mask, int operation);
    // 0.
    int RenderNode_GetClearMask(int id);
    void RenderNode_SetClearColor(int id, float r, float g, float b, float a);
    // (0, 0, 0, 1).
    void RenderNode_GetClearColor(int id, float* out);
    // Kind 3 detaches; other kinds look the texture up (Tex_Get) and do
    // nothing when there is none.
    void RenderNode_SetRenderTexture(int id, int texture, int kind, int component, int face);
    // The id of the texture attached to the component, kind set to 0; -1.
    int RenderNode_GetRenderTexture(int id, int component, int& kind);
    // Does nothing.
    void RenderNode_SetRenderTextureOffset(int id, int x, int y);
    // (0, 0) always.
    void RenderNode_GetRenderTextureOffset(int id, int* out);
    void RenderNode_SetGenerateMipMaps(int id, bool on);
    // false.
    bool RenderNode_GetGenerateMipMaps(int id);
    void RenderNode_SetMultiSamples(int id, int samples);
    // 0.
    int RenderNode_GetMultiSamples(int id);
    void RenderNode_SetViewport(int id, int x, int y, int width, int height);
    // Four zeros.
    void RenderNode_GetViewport(int id, int* out);
    void RenderNode_SetProjectionMatrix(int id, const float* matrix);
    // The identity.
    void RenderNode_GetProjectionMatrix(int id, float* out);
    void RenderNode_SetInheritView(int id, bool inherit, int order);
    // false.
    bool RenderNode_GetInheritView(int id);
    // 1.
    int RenderNode_GetInheritViewMultOrder(int id);
    void RenderNode_SetAutoClip(int id, int mode);
    // 0.
    int RenderNode_GetAutoClip(int id);
    void RenderNode_SetAutoAspectRatio(int id, int value);
    // 0.
    int RenderNode_GetAutoAspectRatio(int id);
    void RenderNode_SetCullMask(int id, unsigned mask, int operation);
    // 0.
    unsigned RenderNode_GetCullMask(int id);
    void RenderNode_SetOrder(int id, int mode, int number);
    // 0.
    int RenderNode_GetOrderMode(int id);
    // 0.
    int RenderNode_GetOrderNum(int id);
    void RenderNode_SetAutoCullMode(int id, int mode);
    // Both ids must name nodes (the second of any kind).
    void RenderNode_AddAutoCullNode(int id, int node);

    // ---- Linkables, physics, faces (events/, anim/) ---------------------------

    // Enters the linkable in the linkable table and the current resource
    // context; its id, or -1 for null.
    int Linkable_Add(quv::Linkable* linkable);
    // Removes every link that reads or writes the linkable, every generic
    // linkable and extension sensor that stands for it, cascading; objects
    // whose removal is under way are skipped.
    void Linkable_Unlink(const quv::Linkable* linkable);
    // Keeps the name of the 3D sound engine library loaded by the next call
    // that needs it and destroys the current host with its sounds; true
    // (media/QuvSound3DFacade.cpp).
    bool Engine_LoadSound3D(const char* library);
    // Detaches any talking-face binding of the node.
    void Face_Unlink(int id);

    // ---- Users, views, windows (render/) --------------------------------------

    // Makes a user node (flags bit 0: trackers asked for by name are made);
    // returns its id.
    int User_Add(const char* name, unsigned flags);
    // Makes a view of a scene; returns its id.
    int AddView(int scene);
    // Makes a window showing a view; returns its id, -1 for a bad view id.
    // The first window of a context covers the whole native window.
    int AddWindow(int view);

    // ---- Windows (render/QuvWindowFacade.cpp) ----------------------------------
    //
    // A window id indexes the current context's window table; id 0 is the main
    // window. On a bad id a setter does nothing and a getter answers the value
    // named beside it; out-parameters are filled with that value before the check.
    // Eyes: 1 left, 2 right, 3 the main camera (setters: main and both eyes).
    // Layers: -1 scene world, -3 scene screen, -4 overlay, -5 world node,
    // -6 render-node scene, other codes the window itself.

    // The window object; null.
    QuvWindow* Window_Get(int window);
    // Places the window after (or before) the others of that draw priority.
    void Window_SetDrawOrder(int window, int order);
    // The priority of the window's first draw-order entry; 0.
    int Window_GetDrawOrder(int window);
    // Overrides the scene of the eyes (bit 1 left, bit 2 right); bad scene: nothing.
    void Window_SetScene(int window, int scene, int eyes);
    // The id of the scene the eye shows (override, else the view's); -1.
    int Window_GetScene(int window, int eye);
    // Shows another view; bad view: nothing.
    void Window_SetView(int window, int view);
    // The id of the window's view; -1.
    int Window_GetView(int window);
    void Window_SetViewLinkable(int window, quv::Linkable* linkable, int frame, int eyes);
    // The camera source of the eye; null.
    quv::Linkable* Window_GetViewLinkable(int window, int eye);
    // Value 0 hides, -1 toggles, other shows the layer.
    void Window_SetVisible(int window, int value, int layer);
    // false.
    bool Window_GetVisible(int window, int layer);
    // Top-left corner: mode 1 pixels, other fractions of the native window.
    void Window_SetPos(int window, float x, float y, int mode);
    // (0, 0).
    void Window_GetPos(int window, float* xy, int mode);
    // Size: mode 1 pixels, other fractions (Window_GetSize mode 3: the eye viewport).
    void Window_SetSize(int window, float width, float height, int mode);
    // (0, 0).
    void Window_GetSize(int window, float* size, int mode);
    // Fixed clip planes; either negative: automatic.
    void Window_SetClip(int window, double nearClip, double farClip, int eyes);
    // Vertical field of view in degrees; a negative aspect follows the viewport.
    void Window_SetFOV(int window, double fov, double aspect);
    void Window_SetNearFarRatio(int window, float ratio);
    // 0.
    double Window_GetNearClip(int window, int eye);
    // 0.
    double Window_GetFarClip(int window, int eye);
    // 40.
    double Window_GetVerticalFOV(int window, int eye);
    // 40.
    double Window_GetHorizontalFOV(int window, int eye);
    // 1.
    double Window_GetAspectRatio(int window, int eye);
    // false.
    bool Window_GetAutoAspectRatio(int window);
    // false.
    bool Window_GetAutoClip(int window);
    void Window_SetClearColor(int window, float r, float g, float b, float a);
    // (0, 0, 0, 1).
    void Window_GetClearColor(int window, float* rgba);
    // Combines the clear mask (GL buffer bits) with the mask operation.
    void Window_SetClearMask(int window, int mask, int op);
    // 0.
    int Window_GetClearMask(int window);
    // Identity.
    void Window_GetProjectionMatrix(int window, float* m16, int eye);
    // The eye camera's world matrix; identity.
    void Window_GetViewMatrix(int window, float* m16, int eye);
    // A negative far makes near/far automatic for the whole window.
    void Window_SetFrustum(int window, float left, float right, float bottom, float top, float nearClip,
                           float farClip, int eye);
    void Window_SetOrtho(int window, float left, float right, float bottom, float top, float nearClip,
                         float farClip, int eye);
    void Window_SetProjectionMatrix(int window, const float* m16, int eye);
    // Crops layer -1 (scene) or -4 (overlay); (0, 0, 1, 1) removes the crop.
    void Window_SetCropRect(int window, float x0, float y0, float x1, float y1, int layer);
    // (0, 0, 1, 1).
    void Window_GetCropRect(int window, float* rect, int layer);
    // false, (-1, -1).
    bool Window_DisplayToWindow(int window, float x, float y, float& ox, float& oy, int pixels, int eye);
    // false, (-1, -1).
    bool Window_WindowToDisplay(int window, float x, float y, float& ox, float& oy, int pixels);
    // Six zeros.
    void Window_ScreenToWorld(int window, float x, float y, float* line6, int eye, int pixels);
    // Three zeros.
    void Window_WorldToScreen(int window, float x, float y, float z, float* out3, int eye, int pixels);
    // false, also for a bad node id.
    bool Window_IsChildCulled(int window, int node, const char* subnode, int eye);
    // Appends a record per hit under the display position (both negative:
    // the pointer's last position) on the layer (-3 overlay, screen layer and
    // canvases, -4 overlay, other codes the world), among nodes with the pick
    // bit; hits without an engine node are dropped. Pick flags 0x1 one hit
    // per layer, 0x2 skip back faces, 0x4 name path and ids, 0x8 drawing
    // order, 0x10 only layers with event children. Whether the list holds a
    // record afterwards; false, the list untouched, for a bad id or a hidden window.
    bool Window_Pick(int window, int parent, std::list<QuvIntersectInfo>& results, float x, float y, int eye,
                     int flags);
    // Appends, once each, the engine nodes with drawables inside the display
    // rectangle (corners in any order); whether one was appended.
    bool Window_PickRect(int window, int parent, std::list<int>& ids, float x1, float y1, float x2, float y2,
                         int eye);
    // As Window_PickRect, but a node once per drawable (and path) inside it.
    bool Window_PickRectDetail(int window, int parent, std::list<int>& ids, float x1, float y1, float x2, float y2,
                               int eye);
    void Window_SetStereoMode(int window, int flags);
    // 0.
    int Window_GetStereoMode(int window);
    // -1 toggles, 0 off, other on.
    void Window_SetStereoSwap(int window, int value);
    // 0.
    int Window_GetStereoSwap(int window);
    void Window_SetStereoIPD(int window, float ipd);
    // 0.
    float Window_GetStereoIPD(int window);
    // A null vector stops following it.
    void Window_SetStereoIPDVector(int window, const float* xyz, int order);
    // false, zeros.
    bool Window_GetStereoIPDVector(int window, float* xyz);
    // 0.
    int Window_GetStereoIPDVectorMultOrder(int window);
    void Window_SetScreenDistance(int window, float distance);
    // 0.
    float Window_GetScreenDistance(int window);
    // Mode 0: the value itself; other: proportional to the screen distance.
    void Window_SetFusionDistance(int window, float value, int mode);
    // 0.
    float Window_GetFusionDistance(int window);
    // 0.
    int Window_GetFusionDistanceMode(int window);
    void Window_SetStereoOverlap(int window, double overlap);
    void Window_SetViewOffset(int window, const float* m16, int eyes, int order);
    // Identity.
    void Window_GetViewOffset(int window, float* m16, int eye);
    // 0.
    int Window_GetViewOffsetMultOrder(int window, int eye);
    void Window_SetStereoOffsetHUD(int window, float pixels);
    // 0.
    float Window_GetStereoOffsetHUD(int window);
    // Ids of the engine nodes under the overlay (the parent argument is not
    // read); nothing.
    void Window_GetNodeList(int window, std::list<int>& ids, int parent, bool all);
    void Window_SetCullMask(int window, unsigned mask, int eyes, int op);
    // 0.
    unsigned Window_GetCullMask(int window, int eye);
    // Stores the canvas when it names a GUI canvas node, else -1.
    void Window_SetDefaultCanvas(int window, int canvas);
    // -1.
    int Window_GetDefaultCanvas(int window);
    // Publishes the "quv.monitor." options of the current display; returns
    // the number of monitor records.
    int updateMonitorOptions();
    void Mouse_SetVisible(int visible);
    void Mouse_SetTrap(int trap);
    void Mouse_SetScale(float x, float y);
    void Mouse_SetAutoHideDelay(double seconds);
    // Switches the main window to fullscreen (1), back (0) or toggles (-1).
    void Display_SetFullscreen(int mode);
    // Controller only: the host's window (an X Window id) to draw into,
    // before Init; ignored once the viewer is realized.
    void Display_SetWindow(unsigned long window);
    // The main window's title (UTF-8), shown at once when the window exists.
    void Display_SetTitle(const char* title);
    // The main window (an X Window id); 0 before Init made or adopted one.
    unsigned long Display_GetWindow();
    // Controller only: fullscreen on monitor n of the monitor list (0 the
    // whole virtual screen, -2 the primary, -1 the monitor holding the
    // window); an unknown n changes nothing.
    void Display_SetFullscreenMonitor(int monitor);
    // Controller only: the fullscreen rectangle (before Init: the
    // "quv.fullscreen." options).
    void Display_SetFullscreenRectangle(int x, int y, int width, int height);
    // Stores the vertical-sync setting and applies it to a realized context.
    void Display_SetVerticalSync(int interval);
    // Whether the screen is being recorded.
    bool Display_GetRecording();
    // Hides the HTML viewer.
    void Display_HideHTML();
    // Saves the next drawn frame to the file (its extension picks the image
    // format); flags 0x1 with alpha. A later request for the same file in the
    // same frame replaces the flags. A null file is ignored.
    void Display_ScreenCaptureToFile(const char* file, int flags);
    // Copies the next drawn frame into the texture (Tex_Get(texture, kind));
    // flags 0x1 with alpha, 0x2 straight into a 2D texture object. Nothing
    // when the texture does not exist.
    void Display_ScreenCaptureToTexture(int texture, int kind, int flags);

    // ---- Display, keys and mouse (render/QuvDisplayFacade.cpp) ----------------
    //
    // Before Init the window members read and write the start-up options
    // ("quv.window.*", "quv.fullscreen.*"). Members marked controller only do
    // nothing outside the controller context.

    // Restores and raises the main window; nothing without one.
    void Display_Activate();
    // The last title given; "winquv" at first.
    std::string Display_GetTitle();
    // The client size; before Init the options (800 x 600 by default).
    void Display_GetSize(int& width, int& height);
    // Controller only: a negative side goes fullscreen, else leaves it with that client size.
    void Display_SetSize(int width, int height);
    // The window position; before Init the options (0, 0 by default).
    void Display_GetPos(int& x, int& y);
    // Controller only.
    void Display_SetPos(int x, int y);
    bool Display_GetFullscreen();
    // Before Init the options (zeros by default).
    void Display_GetFullscreenRectangle(int& x, int& y, int& width, int& height);
    // Controller only: the first monitor whose name contains the text, in any
    // case; nothing when none does.
    void Display_SetFullscreenMonitor(const char* name);
    // "quv.fullscreen.monitor" (0 by default).
    int Display_GetFullscreenMonitor();
    // Controller only: 0 none, 1 resizable, 2 fixed, -1 toggles.
    void Display_SetBorder(int mode);
    int Display_GetBorder();
    // Controller only: on top (-1 toggles).
    void Display_SetFloat(int onTop);
    int Display_GetFloat();
    // The frame-rate overlay's mode (-1 cycles 0, 1, 2); the mode after.
    int Display_SetFramerate(int mode);
    // 0 without the overlay.
    int Display_GetFramerate();
    // 1 lines, 2 points, 3 filled, -1 cycles; the mode set (other values unchanged).
    int Display_SetDrawMode(int mode);
    int Display_GetDrawMode();
    // Records the screen into the file, shrinking the window to the largest
    // recording size first; logs and does nothing before Init.
    void Display_StartRecording(const char* file);
    void Display_StopRecording();
    // Shows the page or file in the HTML viewer: flags 1 visible, 2 sized to
    // 0.667 of the client, 4 centred; nothing without a main window.
    void Display_ShowHTML(const char* text, int flags);
    // The id of the window drawn last that is visible and holds the display
    // position; -1 when none.
    int Display_SelectWindow(float x, float y, int pixels);
    // The same at the pointer's last position.
    int Display_SelectWindow();
    bool Key_IsDown(int key, bool fromSystem);
    // The virtual key of a symbol; -1 when none.
    int Key_CharToCode(int symbol);
    // The symbol of a virtual key; 0 when none.
    int Key_CodeToChar(int virtualKey);
    int Mouse_GetTrap();
    // 0 hidden, 1 visible, 2 auto-hide.
    int Mouse_GetVisible();
    // Controller only: an X Cursor id.
    void Mouse_SetCursor(unsigned long cursor);
    unsigned long Mouse_GetCursor();
    // 2.0 at first.
    double Mouse_GetAutoHideDelay();
    // 1 left, 2 middle, 4 right.
    unsigned Mouse_GetButtonState(bool fromSystem);
    // The built-in navigator's speed factors (1.0 each when there is none).
    void Mouse_GetScale(float& x, float& y);
    // The view manager's mouse override (-1 toggles).
    void Mouse_SetOverride(int value);
    int Mouse_GetOverride();
    // The window whose view the manager navigates: mode 0 clears, -1 sets
    // or clears when already set, other modes set; a bad id does nothing.
    void Mouse_SetFocus(int window, int mode);

    // ---- Links (events/links/QuvLinkFacade.cpp) -------------------------------
    //
    // A link id indexes the current context's link table. For an id that
    // names no link a member does nothing; getters return 0, false or null,
    // Link_GetOffset (0, 0, 0) and Link_GetOperator (0, 0, 0, 1).

    // The link step of UPDATE_EVENT (priority 40): users update their
    // trackers, every context's links run in link order, then the
    // face-to-avatar links.
    void Link_Update(const quv::Event& event);
    // A link from source to destination run at the priority (lower first,
    // equal in creation order); its id, or -1 with "** ERROR: Link failed
    // (source linkable is invalid)" or "(destination linkable is invalid)".
    int Link_Create(quv::Linkable* source, quv::Linkable* destination, int priority);
    // Runs the link now, also while disabled or inactive.
    void Link_UpdateManual(int id);
    // Replaces the source; null or the same source changes nothing.
    void Link_SetSource(int id, quv::Linkable* source);
    quv::Linkable* Link_GetSource(int id);
    // Replaces the destination; null changes nothing.
    void Link_SetDestination(int id, quv::Linkable* destination);
    quv::Linkable* Link_GetDestination(int id);
    // -1 toggles; any other value enables for non-zero.
    void Link_SetEnabled(int id, int value);
    bool Link_GetEnabled(int id);
    // Channels (1 position, 2 orientation, 4 scale) the link may write.
    void Link_SetMask(int id, int mask);
    int Link_GetMask(int id);
    // The source's channels (without the override); the destination's.
    int Link_GetSourceMask(int id);
    int Link_GetDestinationMask(int id);
    // Channels treated as available although the source lacks them.
    void Link_SetSourceMaskOverride(int id, int mask);
    int Link_GetSourceMaskOverride(int id);
    // The modes of every source read and every destination write.
    void Link_SetSourceFlag(int id, int mode);
    int Link_GetSourceFlag(int id);
    void Link_SetDestinationFlag(int id, int mode);
    int Link_GetDestinationFlag(int id);
    // Added to the position before the position stage.
    void Link_SetOffset(int id, float x, float y, float z);
    void Link_GetOffset(int id, float* out);
    // Cancels the source's current position or orientation (QuvLink::reset).
    void Link_Reset(int id, int flags);
    // An operator of the type (0-20) in the stage (0 matrix, 1 position,
    // 2 orientation); its index, or -1.
    int Link_AddOperator(int id, int type, int priority, int stage);
    void Link_RemoveOperator(int id, int index);
    void Link_SetOperator(int id, int index, float x, float y, float z, float w);
    // The operator's four parameters; (0, 0, 0, 1) for a bad id or index.
    void Link_GetOperator(int id, int index, float* out);

    // ---- Linkables (events/links/QuvLinkableFacade.cpp) -----------------------
    //
    // A linkable is addressed by (id, type): 0 node, 1 view, 2 sensor,
    // 3 extension sensor, 4 path, 5 bone (avatar id * 256 + bone), 6 uniform,
    // 7 the linkable table, 8 the mouse, 9-18 and 21 window linkables,
    // 19 link, 20 nothing, 22 control point. Getters write their default
    // first and ask only for a channel the linkable offers; setters do not
    // look at what it accepts. A bad address does nothing.

    // The linkable of the address (not counted for the caller), or null.
    quv::Linkable* Linkable_Get(int id, int type);
    // Channels offered as a source / accepted as a destination; 0 for a bad address.
    int Linkable_GetSourceMask(int id, int type);
    int Linkable_GetDestMask(int id, int type);
    // Default (0, 0, 0).
    void Linkable_GetPosition(int id, int type, float* out, int mode);
    // Default (1, 1, 1).
    void Linkable_GetScale(int id, int type, float* out, int mode);
    // Default (0, 0, 0, 1).
    void Linkable_GetQuat(int id, int type, float* out, int mode);
    // Axis x, y, z and the angle in degrees; default (0, 1, 0, 0).
    void Linkable_GetAxisAngle(int id, int type, float* out, int mode);
    // Yaw, pitch, roll in degrees; default (0, 0, 0).
    void Linkable_GetEuler(int id, int type, float* out, int mode);
    // 16 floats; default identity.
    void Linkable_GetMatrix(int id, int type, float* out, int mode);
    // The position and the point at the length along the linkable's +z;
    // default (0, 0, 0, 0, 0, 1).
    void Linkable_GetLine(int id, int type, float* out, int mode, float length);
    void Linkable_SetPosition(int id, int type, float x, float y, float z, int mode);
    void Linkable_SetScale(int id, int type, float x, float y, float z, int mode);
    void Linkable_SetQuat(int id, int type, float x, float y, float z, float w, int mode);
    void Linkable_SetAxisAngle(int id, int type, float x, float y, float z, float angle, int mode);
    void Linkable_SetEuler(int id, int type, float yaw, float pitch, float roll, int mode);
    void Linkable_SetMatrix(int id, int type, const float* m, int mode);
    // Generic linkables entered in the linkable table; their id (type 7), or
    // -1 with an error line naming the null argument.
    int Linkable_CreateMerged(quv::Linkable* position, quv::Linkable* orientation);
    int Linkable_CreateFlagged(quv::Linkable* linkable, int flag);
    int Linkable_CreateBlend(quv::Linkable* begin, quv::Linkable* end);
    // Replaces a slot of the proxy linkable of the id; nothing for null.
    void ProxyLinkable_SetLinkable(int id, int index, quv::Linkable* linkable);
    // The linkable in the slot, or null.
    quv::Linkable* ProxyLinkable_GetLinkable(int id, int index);
    // Read mode = write mode = flag; the read mode (0 for a bad id).
    void FlagLinkable_SetFlag(int id, int flag);
    int FlagLinkable_GetFlag(int id);
    // The factor of each channel in the mask; the factor of channel 2, 4 or
    // any other (position); 0 for a bad id.
    void BlendLinkable_SetBlend(int id, float value, int mask);
    float BlendLinkable_GetBlend(int id, int channel);

    // ---- Users (render/QuvUserFacade.cpp) ------------------------------------
    //
    // A user id is a node id of the current context naming a user (kind 21).

    // The context's main user id; -1 once it was removed.
    int User_GetMain();
    // The user's name; null for a bad id.
    const char* User_GetName(int user);
    // Binds the named transform's tracker to the source (null erases the
    // tracker from the user); the tracker's linkable id, or -1.
    int User_SetTracker(int user, const char* name, quv::Linkable* source, int mode);
    // The named tracker's linkable id (made when the user's flags bit 0 is
    // set); -1 when there is none.
    int User_GetTracker(int user, const char* name);
    // Stores a copy of the block under the key; null or size 0 erases it.
    void User_SetData(int user, const char* key, const unsigned char* data, unsigned size);
    // The block and its size; null and 0 when absent.
    const unsigned char* User_GetData(int user, const char* key, unsigned& size);
    // The user-state record (valid until the user's next save); null, size 0, for a bad id.
    const unsigned char* User_SaveState(int user, unsigned& size);
    // Applies a user-state record; false when it stops early or the id is bad.
    bool User_LoadState(int user, const unsigned char* data, unsigned size);

    // ---- Animation paths and control points (anim/QuvPathFacade.cpp) ---------
    //
    // Path ids index the current context's path table, point ids its
    // control-point table. For an id that names nothing, and for a channel
    // outside 0 to 2, a member does nothing and getters return 0 (-1 from
    // Path_GetControlPoint, the identity from Path_GetMatrixAtTime). Point
    // indexes may be negative and then count from the end. Channels: 0
    // position, 1 rotation, 2 scale. On/off setters take -1 to toggle.

    // A new paused path without points; its id.
    int AddAnimationPath();
    // A new control point with no channel defined; its id.
    int AddControlPoint();
    // Inserts the point after those at the same time; times not above 0 become 0.
    void Path_AddControlPoint(int path, int point, float time);
    int Path_GetControlPointCount(int path);
    // The id of the point at the index; -1 when that index or point is gone.
    int Path_GetControlPoint(int path, int index);
    float Path_GetControlPointTime(int path, int index);
    // Takes the point out of the path (and out of its table with remove set).
    void Path_RemoveControlPoint(int path, int index, bool remove);
    // Takes every point out (and out of their table with remove set).
    void Path_ClearControlPoints(int path, bool remove);
    // 0 once, 1 repeat, 2 swing, 3 closed loop.
    void Path_SetLoopMode(int path, int mode);
    int Path_GetLoopMode(int path);
    // Turns the rotation to face the direction of travel.
    void Path_SetAutoRotate(int path, int mode);
    int Path_GetAutoRotate(int path);
    // 1 linear, 2 and 3 spline, 4 hold, 5 jump.
    void Path_SetInterpolationMode(int path, int channel, int mode);
    int Path_GetInterpolationMode(int path, int channel);
    // The factor of the frame's elapsed time; negative runs backwards.
    void Path_SetSpeed(int path, float speed);
    float Path_GetSpeed(int path);
    void Path_SetPaused(int path, int mode);
    int Path_GetPaused(int path);
    // Smooth in-data and out-data for the channel's keys; warns with fewer than three.
    void Path_ComputeTangents(int path, int channel);
    // Runs the channel at constant speed (only the position channel moves so).
    void Path_SetConstantSpeed(int path, int channel, int mode, float speed);
    float Path_GetConstantSpeed(int path, int channel);
    int Path_GetConstantSpeedMode(int path, int channel);
    // Time and values back to the start.
    void Path_Reset(int path);
    float Path_GetDuration(int path);
    float Path_GetTime(int path);
    // Moves the path to the time, also while paused, without events.
    void Path_SetTime(int path, float time);
    // The 16 floats of the path's matrix at the time.
    void Path_GetMatrixAtTime(int path, float time, float* matrix);
    // The length of the position channel.
    float Path_GetDistance(int path);
    float Path_GetDistanceAtTime(int path, float time);
    float Path_GetDistanceAtControlPoint(int path, int index);
    float Path_GetTimeAtDistance(int path, float distance);
    float Path_GetTimeAtControlPoint(int path, int index);
    // A PATH_EVENT of that name at the end (kind 1), a control point (2), a
    // time (3) or a distance (4); other kinds do nothing.
    void Path_AddEvent(int path, const char* name, int kind, float value);
    // Removes every event of that name.
    void Path_RemoveEvent(int path, const char* name);
    void Path_ClearEvents(int path);
    // Sets a channel's value (in-data and out-data follow until set themselves).
    void ControlPoint_SetData(int point, int channel, float x, float y, float z, float w);
    void ControlPoint_SetDataIn(int point, int channel, float x, float y, float z, float w);
    void ControlPoint_SetDataOut(int point, int channel, float x, float y, float z, float w);
    // The point's own mode for the channel; 0 leaves it to the path.
    void ControlPoint_SetInterpolationMode(int point, int channel, int mode);

    // ---- Avatars (anim/QuvAvatarFacade.cpp, anim/QuvAvatarLoading.cpp) ------
    //
    // The Avatar_ members act on a node of kind 2; any other id does nothing
    // and returns 0, false, -1, the default given or an unchanged list.
    // Animations are numbered from 1 (the library's index + 1): 0 names the
    // cycles as a whole in the time and speed members and any action or
    // cycle in the running queries, -1 the avatar as a whole in the speed
    // members. Meshes and morphs are numbered from 0.

    // An avatar read from the character configuration file, placed at the
    // target; its id, or -1 ("** ERROR: Failed to load avatar file: <file>",
    // after "** ERROR: Could not find avatar file: <file>" when it is not
    // found). Avatars of one file share its core model. Flags 0x20: placed
    // at once, filled in by the asynchronous loader (status 1, then
    // "ASYNC_EVENT"); 0x40: animations read on first use; 0x1e00 generated
    // effects.
    int AddAvatar(int index, int parent, const char* file, int flags);
    void Avatar_SetLOD(int id, float level);
    // A speed not above 0 (NaN too) becomes 0.
    void Avatar_SetSpeed(int id, float speed, int animation);
    float Avatar_GetSpeed(int id, int animation);
    // Steps per second at most (0: every frame).
    void Avatar_SetUpdateRate(int id, float rate);
    // Reads an animation left for its first use; whether it is loaded.
    bool Avatar_ForceAnimationLoad(int id, int animation);
    // Plays the animation once (the last two values: start time and speed,
    // defaults when not above 0).
    void Avatar_ExecuteState(int id, int animation, float delayIn, float delayOut, float weightTarget,
                             bool autoLock, float startTime, float speed);
    void Avatar_BlendState(int id, int animation, float weight, float delay);
    // The cycle becomes the only one (0: none).
    void Avatar_SetState(int id, int animation, float delay);
    void Avatar_ClearState(int id, int animation, float delay);
    void Avatar_ClearCycle(int id, int animation, float delay);
    void Avatar_ClearAction(int id, int animation, float delay);
    float Avatar_GetDuration(int id, int animation);
    void Avatar_SetAnimationTime(int id, int animation, float time);
    float Avatar_GetAnimationTime(int id, int animation);
    bool Avatar_GetActionRunning(int id, int animation);
    bool Avatar_GetCycleRunning(int id, int animation);
    // The animation's number; -1 for an unknown name.
    int Avatar_GetAnimation(int id, const char* name);
    // Append to the list (not cleared first).
    void Avatar_GetAnimationNames(int id, std::list<std::string>& names);
    // The mesh's index; -1 for an unknown name.
    int Avatar_GetMesh(int id, const char* name);
    void Avatar_GetMeshNames(int id, std::list<std::string>& names);
    void Avatar_SetMeshMorph(int id, int morph, float weight);
    float Avatar_GetMeshMorph(int id, int morph);
    int Avatar_GetMorphID(int id, const char* name);
    void Avatar_GetMorphNames(int id, std::list<std::string>& names);
    void Avatar_ClearMorph(int id);
    // The configuration file's variable; the default pointer itself when unset.
    const char* Avatar_GetConfigVariable(int id, const char* name, const char* defaultValue);

    // ---- Bones (anim/QuvBoneFacade.cpp) ---------------------------------------
    //
    // A bone id is avatar node id * 256 + bone index. An id below 0, of no
    // avatar, or of an index outside the avatar's bones makes a member do
    // nothing; outputs keep the values they are first filled with (listed per
    // member). Positions and orientations are in the facade's frame in the
    // reference-frame modes 0 to 11 (see anim/QuvAvatar.h).

    // The named bone's id; -1 ("** ERROR: Bone with name '<name>' does not
    // exist"), also for a bone index from 256 on (with a warning).
    int Avatar_GetBone(int avatar, const char* name);
    // Appends the bone ids (roots only: the root bones), then adds avatar id *
    // 256 to every element of the list; indices from 256 on are skipped with
    // one warning.
    void Avatar_GetBoneList(int avatar, std::list<int>& bones, bool rootsOnly);
    // The avatar id part of a bone id; -1 below 0. No check that it exists.
    int Bone_GetAvatar(int bone);
    // The parent's bone id; -1 for a root bone.
    int Bone_GetParent(int bone);
    // Appends the children's ids as Avatar_GetBoneList does.
    void Bone_GetChildren(int bone, std::list<int>& bones);
    // Null for a bad id.
    const char* Bone_GetName(int bone);
    void Bone_SetLock(int bone, bool rotation, bool translation);
    void Bone_SetOffset(int bone, float x, float y, float z);
    void Bone_SetTranslation(int bone, float x, float y, float z, int mode);
    void Bone_SetRotationQuat(int bone, float x, float y, float z, float w, int mode);
    void Bone_SetRotationEuler(int bone, float yaw, float pitch, float roll, int mode);
    void Bone_SetRotationAxisAngle(int bone, float x, float y, float z, float angle, int mode);
    void Bone_SetLookAt(int bone, float x, float y, float z, float roll, int mode);
    void Bone_SetMatrix(int bone, const float* m, int mode);
    // First filled with (0, 0, 0).
    void Bone_GetTranslation(int bone, float* out, int mode);
    // First filled with (0, 0, 0, 1).
    void Bone_GetQuat(int bone, float* out, int mode);
    // First filled with (0, 1, 0, 0): axis, then the angle in degrees.
    void Bone_GetAxisAngle(int bone, float* out, int mode);
    // First filled with (0, 0, 0): yaw, pitch, roll in degrees.
    void Bone_GetEuler(int bone, float* out, int mode);
    // First filled with (0, 0, 1, 0, 1, 0): look, then up direction.
    void Bone_GetLookVector(int bone, float* out, int mode);
    // First filled with the identity.
    void Bone_GetMatrix(int bone, float* out, int mode);

    // ---- Talking faces (anim/QuvFaceFacade.cpp) ---------------------------------
    //
    // The Face_ members but the link members act on a node of kind 5; any
    // other id does nothing and returns 0, -1 or an unchanged list.

    // A talking face read from the face file, placed at the target; its id,
    // or -1 ("** ERROR: Failed to load face file: <file>"). A file loaded
    // before gives a copy of the first face read from it, with its own
    // weights.
    int AddFace(int index, int parent, const char* file);
    // Every target of the morph (index from 0) gets the weight.
    void Face_SetMorph(int id, int morph, float weight);
    // The weight of the morph's first target; 0 without one.
    float Face_GetMorph(int id, int morph);
    // The morph's index; -1 ("** WARNING: Morph doesn't exist: <name>").
    int Face_GetMorphID(int id, const char* name);
    void Face_GetMorphNames(int id, std::list<std::string>& names);
    void Face_GetGeomNames(int id, std::list<std::string>& names);
    void Face_ClearMorph(int id);
    // Drives the face node from the avatar's head and neck bones each frame
    // (earlier bindings of the face are kept); nothing unless the face names
    // a node and both bone ids are not negative.
    void Face_LinkToAvatar(int face, int headBone, int neckBone);
    // The 16 values as the face's neck matrix (scene-graph frame), applied
    // to its clamp vertices.
    void Face_SetNeckTransform(int face, const float* m);

    // ---- Media players and video textures (media/QuvMediaFacade.cpp) ----------
    //
    // Players (object type 5) play audio and video files or URLs; a video
    // texture is a player whose frames show on a texture (Tex_Get kind 1).
    // Every member acts on the current context's media table: an id that names
    // nothing makes a setter do nothing and a getter answer 0, 0.0 or null.

    // A player of the file on the audio device (a device number, negative:
    // "quv.audio.device"); its media id, or -1 with "** ERROR: Failed to load audio: '<file>'".
    int AddAudio(const char* file, int device);
    // A video texture of the file: texture type -1 picks rectangle for sizes
    // that are not powers of two, else 2D; its media id, or -1 with
    // "** ERROR: Failed to load video: '<file>'".
    int AddVideoTex(const char* file, int type, int device);
    void Media_Play(int id);
    // Stops and rewinds to the start.
    void Media_Stop(int id);
    // Pauses where it is (nothing for a stream that cannot be positioned).
    void Media_Pause(int id);
    // 0..1; 0 is silence.
    void Media_SetVolume(int id, double volume);
    // -1 (left only) .. 1 (right only).
    void Media_SetBalance(int id, float balance);
    void Media_SetTime(int id, double time);
    void Media_SetFrame(int id, int frame);
    void Media_SetRate(int id, double rate);
    // -1 toggles looping, other values set it.
    void Media_SetLoop(int id, int loop);
    void Media_SetStopTime(int id, double time);
    double Media_GetTime(int id);          // 0.0
    double Media_GetDuration(int id);      // 0.0
    int Media_GetFrame(int id);            // 0
    int Media_GetFrameCount(int id);       // 0
    // 0 stopped, 1 paused, 2 playing.
    int Media_GetState(int id);            // 0
    const char* Media_GetFilename(int id); // null
    // Whether the video texture shows each new frame on the media step (-1 toggles).
    void Video_SetLiveUpdate(int id, int mode);
    // Shows the frame placed while live update was off.
    void Video_UpdateImage(int id);

    // ---- Sound and mixers (media/QuvSoundFacade.cpp) --------------------------
    //
    // Sound runs on the sound engine's thread: these members post requests and
    // return, but for mode 4 (load only) and mixer creation and removal, which
    // wait. A mixer id indexes the current context's sound-mixer table; for
    // an id that names no mixer a setter does nothing and a getter returns 0.
    // Play modes: 0 once, 1 looping, 2 stop the file's voices in the mixer,
    // 4 load only, 5 end their loops; others nothing.

    // Plays the file into the root mixer; a null or empty name stops every sound.
    void Media_PlaySound(const char* file, int mode);
    // A submix under the parent mixer (an id naming no mixer: under the device's
    // mixer; device 0 the default, n the n-th listed, negative "quv.audio.device");
    // its id, or -1 when no audio engine or mixer can be made.
    int AddSoundMixer(int parent, int device);
    // Plays the file into the mixer; a null or empty name stops the mixer.
    void SoundMixer_PlaySound(int id, const char* file, int mode);
    void SoundMixer_Stop(int id);
    // Every voice in the mixer and below finishes its current pass.
    void SoundMixer_StopLoop(int id);
    // -1 toggles the mixer's own pause; other values set it to value != 0.
    void SoundMixer_SetPaused(int id, int paused);
    // The own pause flag, 0 or 1.
    int SoundMixer_GetPaused(int id);
    void SoundMixer_SetVolume(int id, float volume);
    float SoundMixer_GetVolume(int id);
    int SoundMixer_GetChannelCount(int id);
    int SoundMixer_GetChannelMask(int id);
    // Sets every channel whose speaker bit lies in the mask.
    void SoundMixer_SetChannelVolume(int id, int mask, float volume);
    // The first channel's whose bit lies in the mask; 0 when none does.
    float SoundMixer_GetChannelVolume(int id, int mask);
    // The own pitch (voices play at the product of the pitches up the tree).
    void SoundMixer_SetPitch(int id, float pitch);
    float SoundMixer_GetPitch(int id);
    void SoundMixer_SetFilter(int id, const QUV_AUDIO_FILTER_PARAMS& filter);
    // Type 0 first, then the stored filter for a valid id.
    void SoundMixer_GetFilter(int id, QUV_AUDIO_FILTER_PARAMS& filter);

    // ---- 3D sound (media/QuvSound3DFacade.cpp) --------------------------------
    //
    // The 3D sound engine is a plug-in loaded by name on first use; without it
    // these members do nothing, queries answer 0 or null and Node_PlaySound -1.

    // A sound of the file on the node (or its named sub-node), reused for the
    // same node, sub-node and file; mode 0 places and plays it, 1 places and
    // loops it, 2 and 3 hand the engine's other two play operations. Its id,
    // or -1 for an unknown node, without an engine, or when the engine makes
    // no sound.
    int Node_PlaySound(int node, const char* subnode, const char* file, int mode);
    // Actions 0 and 1 place the sound and play or loop it with a, 2 and 3 as
    // the modes, 12 (a, b, c), 13 (a) and 14 (a) the engine's own; others nothing.
    void Sound3D_Perform(int id, int action, float a, float b, float c);
    void Sound3D_Command(int id, quv::Data& data);
    void Sound3D_CommandEngine(quv::Data& data);
    // The linkable the listener follows (with its reference-frame flags); null:
    // the view of window 0.
    void Sound3D_SetListener(quv::Linkable* listener, int flags);
    // Removes the sound (remove event, resource contexts, its id freed).
    void Sound3D_Remove(int id);
    float Sound3D_GetTime(int id);
    float Sound3D_GetDuration(int id);
    int Sound3D_GetState(int id);
    // The file name the sound was made for; null.
    const char* Sound3D_GetFilename(int id);
    // -1 toggles the debug overlay of sound positions; other values set it to value != 0.
    void Sound3D_SetDebug(int mode);
    bool Sound3D_GetDebug();

    // ---- Mouse position (render/QuvDisplayFacade.cpp) -------------------------

    // Mode 0 normalised, 1 client pixels, 2 desktop pixels (y up), 4 the last
    // frame's raw motion; any other mode (0, 0).
    void Mouse_GetPos(float& x, float& y, int mode, bool fromSystem);

    // ---- Widgets, canvases, radio groups and the theme (gui/QuvGUIFacade.cpp) ---
    // Unknown ids: the Add* members return -1, getters 0, false, null or -1
    // (a node id), and output arguments stay as they were.

    int AddCheckbox(int parent, bool checked, int flags);
    int AddToggleButton(int parent, int flags, const char* text, const char* secondText);
    int AddButtonLabel(int parent, int flags, const char* text);
    int AddSlider(int parent, int flags);
    int AddRadioButton(int parent, const char* group, int flags);
    int AddTextbox(int parent, int flags);
    int AddProgressBar(int parent, int flags, const char* label);
    int AddDropList(int parent, int flags);
    // A colour picker: sizes and focus only, nothing drawn of size.
    int AddColorPicker(int index, int parent);
    int AddTabGroup(int parent, int flags);
    int AddGUIGroup(int parent, int flags);
    int AddGUICanvas(int parent, int flags);
    void Checkbox_SetUncheckPic(int id, const char* imageFile);
    void Checkbox_SetCheckPic(int id, const char* imageFile);
    int Checkbox_GetState(int id);
    void Checkbox_SetState(int id, bool checked);
    void ProgressBar_SetProgress(int id, float progress);
    float ProgressBar_GetProgress(int id);
    void Slider_SetTickPos(int id, float position);
    void Slider_SetTickSize(int id, float width, float height);
    float Slider_GetTickPos(int id);
    void Slider_SetTickPic(int id, const char* imageFile);
    void Slider_SetBackgroundPic(int id, const char* imageFile);
    void Slider_SetMargin(int id, float margin);
    // Whether the user is dragging the slider's tick.
    bool Slider_Dragging(int id);
    void Textbox_SetCursorPos(int id, int position);
    int Textbox_GetCursorPos(int id);
    void DropList_InsertItem(int id, int index, const char* text);
    void DropList_DeleteItem(int id, int index);
    void DropList_SetSelection(int id, int index);
    int DropList_GetSelection(int id);
    int DropList_GetNumItems(int id);
    // The item's text; null.
    const char* DropList_GetItemText(int id, int index);
    void GUI_SetEnabled(int id, int enabled);
    int GUI_GetEnabled(int id);
    void GUI_SetLength(int id, float length);
    float GUI_GetLength(int id);
    void GUI_SetFocus(int id, bool focus);
    bool GUI_GetFocus(int id);
    bool GUI_GetHover(int id);
    void GUI_SetModal(int id, int modal);
    // The focused widget's node id; -1 when none.
    int GUI_GetFocusedNode();
    // The modal widget's node id; -1 when none.
    int GUI_GetModalNode();
    // Gives the widget the theme, which it keeps a reference to.
    void GUI_SetTheme(int id, const QuvTheme* theme);
    // Puts the image, as a clamped 2D texture on unit 0, on the node's sub-node of that name
    // (the whole node when null); nothing when the file is empty or does not load.
    void GUI_SetTexture(int id, const char* file, const char* name);
    void Canvas_SetRenderWorldOverlay(int id, int width, int height, float worldWidth, float worldHeight);
    void Canvas_SetRenderWorld(int id, int width, int height, float worldWidth, float worldHeight);
    void Canvas_SetRenderScreenOrtho(int id, int flags);
    void Canvas_SetRenderScreenPerspective(int id, float distance, int flags);
    void Canvas_SetMouseStyle(int id, int style, int flags);
    int Canvas_GetMouseStyle(int id);
    int Canvas_GetRenderMode(int id);
    int Canvas_SendMouseButtonEvent(int id, int button, int state);
    // Appends one record per hit at the canvas position; true when something was hit.
    bool Canvas_Pick(int id, float x, float y, int eye, int flags, std::list<QuvIntersectInfo>& hits);
    // The canvas position (2 floats into out) where the line crosses the canvas.
    void Canvas_LineToCursor(int id, float x1, float y1, float z1, float x2, float y2, float z2, int mode,
                             bool clamp, float* out);
    void Radio_GetGroups(std::list<std::string>& names);
    // The selected button's id in the group; -1 when none.
    int Radio_GetSelected(const char* group);
    void Radio_GetButtons(const char* group, std::list<int>& ids);
    // Colour slot 0-16 of the current theme (4 floats into rgba).
    void Theme_GetColor(int slot, float* rgba);
    void Theme_SetColor(int slot, float r, float g, float b, float a);
    // Applies the current theme to every widget again.
    void Theme_UpdateObjects();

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
    // Loads and registers a sensor (kind 0) or renderer (kind 1) plug-in; a
    // renderer's drawable goes under the scene's world root.
    int addSensorPlugin(const char* name, int kind, QuvScene* scene);
    // Registers the plug-in update at -50 once (the first sensor, image
    // generator or extension).
    void ensurePluginTask();
    // Registers the physics step (Physics_Update) at 20 once.
    void ensurePhysicsTask();
    // Registers the media step (Media_Update) at 50 once per process.
    void ensureMediaTask();
    // Loads the 3D sound engine named last, once; true when a host exists
    // afterwards (media/QuvSound3DFacade.cpp).
    bool Sound3D_Init();
    // Releases the 3D sound host with its sounds and its engine.
    void Sound3D_Destroy();
    // Removes a resource context's member through its family's remove member.
    void removeResourceByFamily(quv::Object* object);

private:
    void* _word;
};
