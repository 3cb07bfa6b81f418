#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvResourceContext.h"

// Stand-in: nesting into the current resource context and the cluster report
// are not built yet; the context is entered and made current.
int Quv::AddResourceContext()
{
    QuvContext& context = QuvEngineState::get().context();
    osg::ref_ptr<QuvResourceContext> resources = new QuvResourceContext;
    int id = context.resourceContexts.addObject(resources.get());
    if (!context.currentResourceContext)
    {
        context.currentResourceContext = resources;
        context.resourceContextStack.push_back(resources);
    }
    return id;
}
