#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvViewManager.h"

namespace {
QuvViewManager* viewManager() { return QuvEngineState::get().context().viewManager.get(); }
} // namespace

void Quv::Event_SetViewHandler(QuvViewHandler* handler)
{
    QuvContext& context = QuvEngineState::get().context();
    if (QuvViewManager* manager = viewManager())
        manager->setViewHandler(handler ? handler : context.navigator.get());
}

void Quv::Event_SetResetViewHandler()
{
    if (QuvViewManager* manager = viewManager())
        manager->setResetView();
}

void Quv::Event_ResetViewHandler()
{
    if (QuvViewManager* manager = viewManager())
        manager->resetView();
}

void Quv::Event_SetViewHandlerView(int view)
{
    if (QuvViewManager* manager = viewManager())
        manager->viewIndex = view;
}

int Quv::Event_GetViewHandlerView()
{
    QuvViewManager* manager = viewManager();
    return manager ? manager->getView() : -1;
}
