#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "render/QuvScene.h"
#include "scene/QuvNode.h"

// Stand-in: the scene's graph is not built yet; the scene is made and entered.
int Quv::AddScene()
{
    osg::ref_ptr<QuvScene> scene = new QuvScene;
    int id = QuvEngineState::get().context().scenes.addObject(scene.get());
    ResourceContext_AddResource(scene.get());
    return id;
}

// Stand-in: nodes have no scene-graph parents yet.
void Quv::Node_ClearParents(int) {}

// Stand-in: links, physics, children and the scene graph are not detached yet;
// the node only leaves its table and resource contexts.
bool Quv::Node_Remove(int id, bool)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().nodes, id);
}

// Stand-in: views showing the scene are not moved to scene 0 yet.
bool Quv::Scene_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().scenes, id);
}
