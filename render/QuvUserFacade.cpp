#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "render/QuvUser.h"

// Stand-in: trackers and the user's scene part are not built yet.
int Quv::User_Add(const char* name, int)
{
    osg::ref_ptr<QuvUser> user = new QuvUser(name ? name : "");
    int id = QuvEngineState::get().context().nodes.addObject(user.get());
    ResourceContext_AddResource(user.get());
    return id;
}
