#include "media/QuvAVIRecorder.h"
#include "media/QuvAudio.h"
#include "core/Quv.h"

#include "anim/paths/QuvAnimationPath.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "effects/core/EffectCache.h"
#include "effects/core/ShaderCache.h"
#include "effects/core/QuvEffect.h"
#include "effects/core/QuvEffectComposer.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "events/QuvMailbox.h"
#include "events/QuvMailboxHandler.h"
#include "events/QuvNetwork.h"
#include "events/QuvNetworkHandler.h"
#include "scene/QuvAsyncLoadManager.h"
#include "scene/QuvLightHandler.h"
#include "events/QuvTimer.h"
#include "events/links/QuvLink.h"
#include "events/links/QuvLinkTable.h"
#include "events/sockets/QuvSocket.h"
#include "events/plugins/ExtensionObjects.h"
#include "events/plugins/QuvCustomPlugin.h"
#include "events/plugins/QuvExtensionHandler.h"
#include "events/plugins/QuvModifier.h"
#include "events/plugins/QuvHookManager.h"
#include "events/plugins/QuvImageGen.h"
#include "events/plugins/QuvPlugin.h"
#include "gui/QuvFrameRate.h"
#include "gui/QuvGUIHandler.h"
#include "gui/QuvHtmlViewerLink.h"
#include "gui/QuvSplashScreenManager.h"
#include "media/AudioDeviceList.h"
#include "media/QuvSound.h"
#include "media/QuvSound3DManager.h"
#include "media/QuvSoundMixer.h"
#include "platform/x11/Monitors.h"
#include "platform/x11/X11Display.h"
#include "render/QuvResourceContext.h"
#include "render/QuvScene.h"
#include "render/QuvScreenCaptureManager.h"
#include "render/QuvView.h"
#include "render/QuvViewManager.h"
#include "render/QuvViewer.h"
#include "render/QuvWindow.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "render/quvosg/ContextObjectSets.h"
#include "scene/QuvNode.h"
#include "scene/QuvPrimitive.h"
#include "scene/ThreadStates.h"

#include <osg/Notify>
#include <osgDB/Registry>
#include <osgUtil/SceneView>

#include <memory>

namespace {

// Shutdown progress lines print at level 5, seen only at the most verbose level.
void progress(const char* line) { osg::notify(osg::DEBUG_INFO) << line << std::endl; }

template <class F>
void forEachContext(F&& f)
{
    engineState().contexts.forEach([&f](int, QuvContext* context) { f(*context); });
}

// Releases the GL objects of every window's graph and lets go of every other
// GL object the viewer's context drew, while the context and its object sets
// exist: textures and buffer objects of graphs deleted later (nodes, scenes,
// caches) would otherwise release into freed sets. The returned keeper holds
// the sets until the end of the shutdown, so that programs, shaders and
// display lists deleted after the context find them too; null without a viewer.
std::unique_ptr<quvosg::ContextObjectSets> releaseGLObjects(QuvEngineState& s)
{
    forEachContext([](QuvContext& c) {
        c.windows.forEach([](int, QuvWindow* window) {
            if (osgUtil::SceneView* view = window->GetSceneView())
                view->releaseAllGLObjects();
            window->FlushDeletedObjects();
        });
    });
    if (!s.viewer)
        return nullptr;
    if (s.frameRate)
        s.frameRate->releaseGLObjects();
    osg::State* graphics = s.viewer->getState();
    auto sets = std::make_unique<quvosg::ContextObjectSets>(graphics->getContextID());
    sets->releaseAll(s.viewer->isRealized() && getStateForCurrentThread() == graphics);
    return sets;
}

} // namespace

// Tears the engine down in a fixed order: links before the objects they join,
// GL objects before the viewer, windows before views, scenes and nodes,
// plug-ins closed before the scene-graph registry unloads its libraries. The
// contexts stay as empty shells until the process ends.
void Quv::Destroy()
{
    QuvEngineState& s = engineState();
    QuvGlobalState& global = QuvGlobalState::get();

    s.optionCallbacks.clear();
    s.statisticsRequesters.clear();
    s.profilerLink = nullptr;
    quv::profiler_remove_hooks();
    if (s.recorder)
        s.recorder->stop();
    s.recorder = nullptr;
    s.splashManager = nullptr;
    closeHtmlViewer();
    if (QuvSound3DManager* sounds = QuvSound3DManager::find())
        sounds->setListener(nullptr, 0);

    forEachContext([](QuvContext& c) {
        c.currentResourceContext = nullptr;
        c.resourceContextStack.clear();
        c.resourceContexts.clear();
    });

    progress("** DEBUG: Deleting links");
    forEachContext([](QuvContext& c) {
        c.linkTable = nullptr;
        // Links and proxies that read each other hold each other: each lets
        // go of what it holds before the tables release them.
        c.links.forEach([](int, QuvLink* link) { link->Remove(); });
        c.linkables.forEach([](int, quv::Object* linkable) { linkable->Remove(); });
        c.links.clear();
        c.linkOrder.clear();
        c.linkables.clear();
    });
    s.clusterHandler = nullptr;
    global.clusterHandler = nullptr;

    progress("** DEBUG: Deleting GL objects");
    std::unique_ptr<quvosg::ContextObjectSets> glObjectSets = releaseGLObjects(s);

    progress("** DEBUG: Deleting viewer");
    s.viewer = nullptr;
    global.graphicsState = nullptr;
    clearThreadStates();
    s.globalData.clearValues();
    global.overlayGroup = nullptr;
    s.asyncLoadManager = nullptr;

    progress("** DEBUG: Deleting event handlers");
    QuvEventManager::get().clearHandlers();
    QuvGUIHandler::setInstance(nullptr);
    forEachContext([](QuvContext& c) {
        c.navigator = nullptr;
        c.viewManager = nullptr;
    });
    s.inputTask = nullptr;
    s.sceneGraphTask = nullptr;
    s.timer = nullptr;
    s.linkTask = nullptr;
    s.networkTask = nullptr;
    s.pluginTask = nullptr;
    s.defaultKeyHandler = nullptr;
    s.mediaTask = nullptr;
    s.hookManager = nullptr;
    s.frameRate = nullptr;

    progress("** DEBUG: Deleting network objects");
    s.networkSenders.clear();
    s.mailboxes.clear();
    s.listenPorts.clear();
    s.mailboxHandler = nullptr;
    s.networkHandler = nullptr;

    progress("** DEBUG: Deleting animation paths");
    forEachContext([](QuvContext& c) {
        c.paths.clear();
        c.controlPoints.clear();
    });

    progress("** DEBUG: Deleting shaders");
    forEachContext([](QuvContext& c) {
        c.fragmentPrograms.clear();
        c.vertexPrograms.clear();
        c.shaders.clear();
        c.uniforms.clear();
        c.effects.clear();
        c.effectComposers.clear();
    });
    global.shaderComposer = nullptr;
    quvfx::clearShaderCache();
    quvfx::EffectCache::instance().clear();

    progress("** DEBUG: Deleting textures");
    forEachContext([](QuvContext& c) { c.textures.clear(); });
    osgDB::Registry::instance()->setSharedStateManager(nullptr);
    s.screenCaptureManager = nullptr;

    progress("** DEBUG: Deleting windows");
    forEachContext([](QuvContext& c) {
        c.windows.clear();
        c.windowOrder.clear();
    });

    progress("** DEBUG: Deleting views");
    forEachContext([](QuvContext& c) { c.views.clear(); });

    progress("** DEBUG: Deleting scenes");
    forEachContext([](QuvContext& c) { c.scenes.clear(); });

    progress("** DEBUG: Deleting nodes");
    forEachContext([](QuvContext& c) {
        c.nodes.clear();
        {
            std::lock_guard<std::mutex> lock(c.primitivesLock);
            c.primitivesInProgress.clear();
        }
        c.modelCache.clear();
    });
    QuvLightHandler::destroyInstance();
    osgDB::Registry::instance()->clearObjectCache();
    osgDB::Registry::instance()->clearArchiveCache();
    osgDB::Registry::instance()->setFileCache(nullptr);

    progress("** DEBUG: Deleting physics engine");
    Physics_Destroy();
    progress("** DEBUG: Deleting custom nodes");
    forEachContext([](QuvContext& c) {
        c.customPlugins.forEach([](int, QuvCustomPlugin* plugin) { plugin->close(); });
    });
    progress("** DEBUG: Deleting extensions");
    forEachContext([](QuvContext& c) {
        c.extensionSensors.clear();
        c.extensionObjects.clear();
    });
    // Objects an extension made go before the extension, the extension before its library.
    forEachContext([](QuvContext& c) {
        c.extensions.forEach([](int, QuvExtensionHandler* handler) { handler->releaseExtension(); });
    });
    progress("** DEBUG: Deleting sensors");
    forEachContext([](QuvContext& c) { c.sensors.forEach([](int, QuvPlugin* sensor) { sensor->close(); }); });
    progress("** DEBUG: Deleting modifiers");
    forEachContext([](QuvContext& c) { c.modifiers.forEach([](int, QuvModifier* modifier) { modifier->close(); }); });
    progress("** DEBUG: Deleting imagegen");
    forEachContext([](QuvContext& c) {
        c.imageGenerators.forEach([](int, QuvImageGen* generator) { generator->close(); });
    });
    forEachContext([](QuvContext& c) {
        c.sensors.clear();
        c.customPlugins.clear();
        c.modifiers.clear();
        c.extensions.clear();
        c.imageGenerators.clear();
    });
    QuvEngineState::get().sensorCallback = nullptr;

    progress("** DEBUG: Deleting media");
    forEachContext([](QuvContext& c) { c.media.clear(); });
    QuvAudio::clearDeviceList();
    progress("** DEBUG: Deleting sound3d engine");
    Sound3D_Destroy();
    progress("** DEBUG: Deleting sounds");
    // Mixers with a parent live on in its child list until the sound engine
    // releases the device mixers on its thread.
    forEachContext([](QuvContext& c) { c.soundMixers.clear(); });
    QuvSound::get().close();
    progress("** DEBUG: Closing COM");
    // Nothing to close: there is no COM here.
    progress("** DEBUG: Closing Winsock");
    QuvSocket::CloseWinSock();
    if (s.displayModeChanged)
    {
        progress("** DEBUG: Restoring original display resolution");
        quv::x11::restoreDisplayMode(quv::x11::display());
        s.displayModeChanged = false;
    }

    s.options = nullptr;
    global.options = nullptr;

    osgDB::Registry::instance()->closeAllLibraries();
    osgDB::Registry::instance(true);
    // Only now is nothing left that could release a GL object of the context.
    glObjectSets.reset();
}
