#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "render/QuvScene.h"
#include "render/QuvView.h"

// Stand-in: the view's viewpoint and head light are not built yet; it shows the scene with both eyes.
int Quv::AddView(int scene)
{
    QuvContext& context = QuvEngineState::get().context();
    osg::ref_ptr<QuvView> view = new QuvView;
    view->SetScene(context.scenes.get(scene), 3);
    int id = context.views.addObject(view.get());
    ResourceContext_AddResource(view.get());
    return id;
}

// Stand-in: the view's links and head light are not released yet.
bool Quv::View_Remove(int id) { return quvRemoveFromTable(*this, QuvEngineState::get().context().views, id); }
