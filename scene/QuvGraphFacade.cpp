#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvScene.h"

// Stand-in: the scene's graph is not built yet; the scene is made and entered.
int Quv::AddScene()
{
    osg::ref_ptr<QuvScene> scene = new QuvScene;
    return QuvEngineState::get().context().scenes.addObject(scene.get());
}

// Stand-in: nodes have no scene-graph parents yet.
void Quv::Node_ClearParents(int) {}
