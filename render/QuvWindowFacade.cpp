#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvWindow.h"

// Stand-in: the window's viewport, projection and drawing are not built yet;
// it joins the draw order with priority 0.
int Quv::AddWindow(int view)
{
    QuvContext& context = QuvEngineState::get().context();
    osg::ref_ptr<QuvWindow> window = new QuvWindow(view);
    int id = context.windows.addObject(window.get());
    context.windowOrder.add(window.get(), 0);
    return id;
}
