#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "events/QuvInputHandler.h"
#include "events/QuvTimer.h"
#include "render/QuvViewer.h"

void Quv::Input_Update(const quv::Event&)
{
    if (QuvViewer* viewer = QuvEngineState::get().viewer.get())
        viewer->getRenderSurface()->getInputHandler()->update();
}

// Stand-in: windows, views and asynchronous loads are not updated yet.
void Quv::SceneGraph_Update(const quv::Event&) {}

void Quv::Timer_Update(const quv::Event&)
{
    if (QuvTimer* timer = QuvEngineState::get().timer.get())
        timer->update();
}
