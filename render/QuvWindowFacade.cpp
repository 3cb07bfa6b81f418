#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "render/QuvWindow.h"

// Stand-in: the window's viewport, projection and drawing are not built yet;
// it joins the draw order with priority 0.
int Quv::AddWindow(int view)
{
    QuvContext& context = QuvEngineState::get().context();
    osg::ref_ptr<QuvWindow> window = new QuvWindow(view);
    int id = context.windows.addObject(window.get());
    context.windowOrder.add(window.get(), 0);
    ResourceContext_AddResource(window.get());
    return id;
}

// Stand-in: the nodes' window lists and the view manager do not forget the window yet.
bool Quv::Window_Remove(int id)
{
    QuvContext& context = QuvEngineState::get().context();
    if (QuvWindow* window = context.windows.get(id))
        context.windowOrder.remove(window);
    return quvRemoveFromTable(*this, context.windows, id);
}
