#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvView.h"

// Stand-in: the view's viewpoint and head light are not built yet.
int Quv::AddView(int scene)
{
    osg::ref_ptr<QuvView> view = new QuvView(scene);
    return QuvEngineState::get().context().views.addObject(view.get());
}
