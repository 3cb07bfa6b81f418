#pragma once
// QuvContext: one complete set of id tables plus the per-context services.
// Every facade member looks its ids up in the current context. Context 0, the
// main context, is built at start-up and never removed.
//
// Families whose classes are not built yet are held as plain quv::Object
// tables; each becomes typed when its class lands.

#include "core/Object.h"
#include "core/QuvIDTable.h"
#include "render/QuvPriorityList.h"

#include <osg/FragmentProgram>
#include <osg/VertexProgram>
#include <osg/ref_ptr>

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class QuvAnimationPath;
class QuvControlPoint;
class QuvNode;
class QuvScene;
class QuvView;
class QuvWindow;
class QuvLink;
class QuvLinkTable;
class QuvResourceContext;
class QuvPrimitive;
class QuvViewHandler;
class QuvViewManager;
class QuvPlugin;
class QuvImageGen;
class QuvTexture;
class QuvAudio;
class QuvShader;
class QuvUniform;
class QuvEffect;
class QuvEffectComposer;
class QuvSoundMixer;
class QuvExtensionHandler;
class QuvCustomPlugin;
class QuvModifier;
class QuvExtensionObject;
namespace quv {
class ExtensionSensor;
}

class QuvContext : public quv::Object
{
public:
    QuvContext();
    ~QuvContext() override;
    QuvContext(const QuvContext&) = delete;
    QuvContext& operator=(const QuvContext&) = delete;

    int GetObjectType() const override { return 0; }

    // Keeps an id of the table with that object type code from being handed
    // out; false for a code without a per-context table.
    bool reserveID(int objectType, int id);

    QuvIDTable<QuvNode> nodes;              // 1, every node kind, users included
    QuvIDTable<QuvScene> scenes;            // 4
    QuvIDTable<QuvView> views;              // 2
    QuvIDTable<QuvWindow> windows;          // 3
    QuvIDTable<QuvTexture> textures;        // 15, image generators included
    QuvIDTable<QuvPlugin> sensors;          // 19
    QuvIDTable<QuvModifier> modifiers;      // 21
    QuvIDTable<QuvCustomPlugin> customPlugins; // 23
    QuvIDTable<QuvExtensionHandler> extensions;        // 20, under the extensions' ids
    QuvIDTable<quv::ExtensionSensor> extensionSensors; // 13
    QuvIDTable<QuvExtensionObject> extensionObjects;   // 14
    QuvIDTable<QuvImageGen> imageGenerators;  // their objects report 15; the ids are not used
    QuvIDTable<QuvAudio> media;             // 5
    QuvIDTable<QuvSoundMixer> soundMixers;  // 27
    QuvIDTable<QuvAnimationPath> paths;     // 6
    QuvIDTable<QuvControlPoint> controlPoints; // 7
    QuvRefIDTable<osg::FragmentProgram> fragmentPrograms; // ARB assembly programs
    QuvRefIDTable<osg::VertexProgram> vertexPrograms;
    QuvIDTable<QuvShader> shaders;          // 8
    QuvIDTable<QuvUniform> uniforms;        // 9
    QuvIDTable<QuvEffect> effects;          // 25
    QuvIDTable<QuvEffectComposer> effectComposers; // 26
    QuvIDTable<QuvLink> links;              // 12
    QuvIDTable<quv::Object> linkables;      // 18
    QuvIDTable<QuvResourceContext> resourceContexts; // 17

    osg::ref_ptr<QuvLinkTable> linkTable;   // face-to-avatar links
    osg::ref_ptr<QuvResourceContext> currentResourceContext;
    std::list<osg::ref_ptr<QuvResourceContext>> resourceContextStack;
    std::map<std::string, osg::ref_ptr<QuvNode>> modelCache;
    QuvPriorityList<QuvWindow> windowOrder;
    QuvPriorityList<QuvLink> linkOrder;
    // The on-the-fly geometry each script thread is building; guarded by primitivesLock.
    std::map<std::thread::id, osg::ref_ptr<QuvPrimitive>> primitivesInProgress;
    std::mutex primitivesLock;
    osg::ref_ptr<QuvViewHandler> navigator;
    osg::ref_ptr<QuvViewManager> viewManager;
    int mainUser = -1;
};
