#pragma once
// QuvSound3DManager: the host of the 3D sound engine plug-in (Sound3DPlugin.h).
// It loads the library by name from the installation's plug-in folders,
// attaches the engine's sounds to scene nodes, places every playing sound at
// its node's world matrix and the listener at the view of window 0 (or a
// linkable) once per frame, forwards commands and queries, and draws the
// sound positions when the debug overlay is on. One host per process at most,
// held by the facade while it exists; main thread only.

#include "core/QuvIDTable.h"
#include "core/Referenced.h"
#include "media/Sound3DPlugin.h"

#include <osg/ref_ptr>

#include <list>
#include <map>
#include <string>

namespace osgDB {
class DynamicLibrary;
}
namespace quv {
class Linkable;
}
class Quv;
class QuvSound3DDebugger;

class QuvSound3DManager : public quv::Referenced
{
public:
    // A sound attached to a node, under its id in the host's sound table.
    struct SoundInstance : public quv::Referenced
    {
        int id = -1;
        int nodeId = -1;
        std::string subnode;
        std::string file;
        osg::ref_ptr<Sound3DObject> sound;
    };

    explicit QuvSound3DManager(Quv& engine);
    // Releases the listener, the sounds, the engine, then the library and the overlay.
    ~QuvSound3DManager() override;

    // The host when 3D sound was started; null otherwise.
    static QuvSound3DManager* find();
    // Makes the host the one find returns (null: none), holding a reference.
    static void setHost(QuvSound3DManager* host);

    // Loads the library, makes and starts its engine; false with "** ERROR:
    // Failed to load 3d sound engine: ", "** ERROR: CreateSound3DEngine() not
    // defined for ", "** ERROR: Failed to create 3d sound engine: " or
    // "** ERROR: Failed to initialize 3d sound engine: " and the name.
    bool loadEngine(const std::string& name);
    // The sound of the file on the node and sub-node (made once, then reused)
    // in the play mode; its id, or -1 without an engine or when none is made.
    int nodePlaySound(int node, const char* subnode, const char* file, int mode);
    // An action on the sound (see Quv::Sound3D_Perform); an unknown id does nothing.
    void perform(int id, int action, float a, float b, float c);
    // The sound of the id; null for an unknown id.
    SoundInstance* get(int id) const { return _sounds.get(id); }
    Sound3DEngine* engine() const { return _soundEngine.get(); }
    // The linkable the listener follows, in the reference frame of the flags; null: the view.
    void setListener(quv::Linkable* listener, int flags);
    // The sound leaves its node, its resource contexts and the table; an unknown id does nothing.
    void remove(int id);
    // Removes every sound attached to the node.
    void removeNode(int nodeId);
    // Removes every sound (before the host lets go of the library).
    void removeAll();
    // Places the playing sounds and the listener, then updates the engine.
    void update(const quv::Event& event);
    // Makes (true) or drops the debug overlay.
    void setDebugger(bool on);
    QuvSound3DDebugger* debugger() const { return _debugger.get(); }

private:
    // Moves the sound to its node's world matrix; the matrix is written to out.
    void place(SoundInstance& instance, float* out);
    void listenerMatrix(float* out);

    Quv& _engine;
    osg::ref_ptr<QuvSound3DDebugger> _debugger;
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    osg::ref_ptr<Sound3DEngine> _soundEngine;
    QuvIDTable<SoundInstance> _sounds;
    std::map<int, std::list<osg::ref_ptr<SoundInstance>>> _soundsByNode;
    osg::ref_ptr<quv::Linkable> _listener;
    int _listenerFlags = 0;
};
