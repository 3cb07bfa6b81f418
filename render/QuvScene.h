#pragma once
// QuvScene: one drawable world (object type 4), the graph that windows show
// and render nodes render. Its fixed graph:
//   "QuvScene_Root"          the scene root, put under window roots;
//     "QuvScene_World"       ordinary 3D content, always the root's first child;
//     "QuvScene_RenderNodes" the scene's render nodes, made with the first one;
//     "QuvScene_Screen"      the screen layer (a HUD camera, left eye and mono),
//     "QuvScene_ScreenRight" its copy for the right eye, both made by InitOrtho.
// One QuvSceneData, made by the first SetID, marks the root, the world, the
// screen camera and the render-node group as this scene's.
//
// Nodes are placed by their transform, never by their content. Parent codes:
// -1 the world, -3 the screen layer; any other code counts as the world,
// except for Visible and SetMode, where it names the whole scene. Main thread only.

#include "core/Object.h"

#include <osg/Group>
#include <osg/NodeVisitor>
#include <osg/ref_ptr>

#include <list>
#include <memory>

class QuvNode;
struct QuvNodeStats;
struct QuvScenePrivate;

// A group whose subgraph an update traversal visits once per frame, however
// many windows and views update the scene it belongs to.
class UpdateOnceGroup : public osg::Group
{
public:
    UpdateOnceGroup() = default;

    // An update visitor with a frame stamp of the frame already seen returns
    // at once; every other visitor traverses normally.
    void traverse(osg::NodeVisitor& nv) override;

protected:
    ~UpdateOnceGroup() override = default;

private:
    int _lastFrameNumber = -1;
};

class QuvScene : public quv::Object
{
public:
    // Builds the root and the world.
    QuvScene();

    // 4.
    int GetObjectType() const override { return 4; }
    // Stores the id while none is set; the first call also makes the scene
    // data and marks the root and the world with it.
    void SetID(int id) override;

    // The scene root (never null).
    osg::Group* GetSceneRoot() const;
    // The world (never null).
    osg::Group* GetWorldRoot() const;
    // Makes the group (not null) the world; the caller put it in the old one's
    // place. It takes over what the scene gave the world and it lacks: the
    // name (when it has none), the node mask (when it has every bit), the
    // scene data (when it has no user data), the "quvfx.shadow_root" tag and
    // culling off; and each state-set entry of the world it has none of.
    // Render nodes rendering the old world, and windows that show this scene
    // for both eyes, hold the new one instead.
    void SetWorldRoot(osg::Group* world);
    // The left screen camera; null while the screen layer does not exist.
    osg::Group* GetScreenRoot() const;

    // A render node goes to the render-node group (after the others when it
    // culls automatically, else first) and renders the world; parent -3 puts
    // the transform under both screen cameras (ortho mode 1); any other code
    // under the world (ortho mode 0). No duplicate or cycle check.
    void AddNode(QuvNode* node, int parent);
    // Takes every link to the transform out of the world (parent other than
    // -3) or both screen cameras (-3), and out of the render-node group.
    void RemoveNode(QuvNode* node, int parent);
    // Adds the transform once more, cycle-safe: under both screen cameras for
    // an ortho-1 node, else under the world; existing parents stay.
    void DuplicateNode(QuvNode* node);
    // Appends the ids of the engine nodes in the world (parent -1) or in the
    // screen layer (any other code; nothing while it does not exist); all
    // false lists only the first level.
    void GetNodeList(int parent, std::list<int>& ids, bool all) const;
    // Adds the statistics of the whole scene graph to the record.
    void GetStats(QuvNodeStats& stats) const;
    // Makes the screen layer once.
    void InitOrtho();
    // Turns the screen layer a quarter turn about the screen's normal
    // (rotated display); nothing while it does not exist. Each call turns it again.
    void RotateOrtho();

    // Applies a hint code to the scene's whole graph.
    void Hint(int hint);
    // Mode 0 switches fog off and keeps its values; another mode (GL_LINEAR,
    // GL_EXP, GL_EXP2) sets start, end and density, the mode, and fog on.
    void SetFog(int mode, float start, float end, float density);
    // Sets the fog colour (fog itself is not switched).
    void SetFogColor(float r, float g, float b, float a);
    // Shows (non-zero), hides (0) or toggles (-1) the world (-1), the screen
    // layer (-3) or the whole scene (other codes). With apply the scene's own
    // flag changes; without it (a window's own visibility, world and screen
    // only) the scene's flag wins when it is off.
    void Visible(int value, int parent, bool apply);
    // Sets an OpenGL mode (mode >= 0) or pseudo mode (< 0) on the screen
    // layer (-3, made when missing), the world (-1) or the root (other codes);
    // a negative operation counts as 4.
    void SetMode(int mode, bool value, int operation, int parent);
    // An update traversal of the root, then of the world (which it reaches
    // while detached; each is updated once per frame stamp).
    void Update(osg::NodeVisitor& nv);

protected:
    ~QuvScene() override;

private:
    osg::ref_ptr<osg::Group> _world; // an UpdateOnceGroup unless a modifier replaced it
    std::unique_ptr<QuvScenePrivate> _private;
};
