#include "core/Quv.h"

#include "core/EventKinds.h"
#include "core/QuvEngineState.h"
#include "events/QuvEventManager.h"
#include "render/QuvResourceContext.h"

#include <osg/Notify>

#include <algorithm>

namespace {

bool onStack(const QuvResourceContext* resources)
{
    const auto& stack = engineContext().resourceContextStack;
    return std::any_of(stack.begin(), stack.end(),
                       [resources](const osg::ref_ptr<QuvResourceContext>& entry) { return entry.get() == resources; });
}

} // namespace

int Quv::AddResourceContext()
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvResourceContext> resources = new QuvResourceContext;
    if (c.currentResourceContext)
        c.currentResourceContext->addResource(resources.get());
    else
    {
        c.currentResourceContext = resources;
        c.resourceContextStack.push_back(resources);
    }
    return c.resourceContexts.addObject(resources.get());
}

int Quv::ResourceContext_GetCurrent()
{
    QuvResourceContext* current = engineContext().currentResourceContext.get();
    return current ? current->GetID() : -1;
}

void Quv::ResourceContext_AddResource(quv::Object* object)
{
    QuvResourceContext* current = engineContext().currentResourceContext.get();
    if (!current)
    {
        osg::notify(osg::FATAL) << "** ERROR: No resource context is active, cannot add resource" << std::endl;
        return;
    }
    current->addResource(object);
}

void Quv::ResourceContext_SetEnabled(int id, int mode)
{
    if (QuvResourceContext* resources = engineContext().resourceContexts.get(id))
        resources->setEnabled(mode);
}

bool Quv::ResourceContext_GetEnabled(int id)
{
    QuvResourceContext* resources = engineContext().resourceContexts.get(id);
    return resources && resources->getEnabled();
}

void Quv::ResourceContext_Push(int id)
{
    QuvContext& c = engineContext();
    if (QuvResourceContext* resources = c.resourceContexts.get(id))
    {
        c.resourceContextStack.push_back(resources);
        c.currentResourceContext = resources;
    }
}

void Quv::ResourceContext_Pop()
{
    QuvContext& c = engineContext();
    if (c.resourceContextStack.size() <= 1)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot pop from empty resource context stack" << std::endl;
        return;
    }
    c.resourceContextStack.pop_back();
    c.currentResourceContext = c.resourceContextStack.back();
}

void Quv::ResourceContext_RemoveResource(quv::Object* object)
{
    if (!object)
        return;
    // The object must survive its last resource context letting go of it.
    osg::ref_ptr<quv::Object> held = object;
    if (object->GetID() != -1)
        QuvEventManager::get().sendEvent(RemoveEvent(object->GetID(), object->GetObjectType()));
    engineContext().resourceContexts.forEach(
        [object](int, QuvResourceContext* resources) { resources->removeResource(object); });
    object->Remove();
}

bool Quv::ResourceContext_Remove(int id)
{
    QuvContext& c = engineContext();
    osg::ref_ptr<QuvResourceContext> root = c.resourceContexts.get(id);
    if (!root)
        return false;
    if (id == 0)
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot delete main resource context" << std::endl;
        return false;
    }
    std::list<osg::ref_ptr<QuvResourceContext>> tree;
    root->collectContexts(tree);
    for (const auto& resources : tree)
    {
        if (resources == c.currentResourceContext)
        {
            osg::notify(osg::FATAL) << "** ERROR: Cannot delete active resource context" << std::endl;
            return false;
        }
        if (onStack(resources.get()))
        {
            osg::notify(osg::FATAL) << "** ERROR: Cannot delete resource context that is currently in resource stack"
                                    << std::endl;
            return false;
        }
    }
    for (const auto& resources : tree)
    {
        std::list<osg::ref_ptr<quv::Object>> members;
        resources->getResources(members);
        for (const auto& member : members)
            removeResourceByFamily(member.get());
        int contextId = resources->GetID();
        c.resourceContexts.remove(contextId);
        quvidtable::reportRemoved(contextId, 17);
        ResourceContext_RemoveResource(resources.get());
    }
    return true;
}

void Quv::removeResourceByFamily(quv::Object* object)
{
    int id = object->GetID();
    switch (object->GetObjectType())
    {
    case 1: Node_Remove(id, false); break;
    case 2: View_Remove(id); break;
    case 3: Window_Remove(id); break;
    case 4: Scene_Remove(id); break;
    case 5: Media_Remove(id); break;
    case 6: Path_Remove(id, false); break;
    case 7: ControlPoint_Remove(id); break;
    case 8: Shader_Remove(id); break;
    case 9: Uniform_Remove(id); break;
    case 10: Network_Remove(id); break;
    case 11: Mail_Remove(id); break;
    case 12: Link_Remove(id); break;
    case 13: Extension_RemoveSensor(id); break;
    case 14: Extension_RemoveObject(id); break;
    case 15: Tex_Remove(id, 0); break;
    case 16: break;
    case 17: break; // nested contexts leave in their own turn
    case 18: Linkable_Remove(id); break;
    case 25: Effect_Remove(id); break;
    case 26: EffectComposer_Remove(id); break;
    case 27: SoundMixer_Remove(id); break;
    default: ResourceContext_RemoveResource(object); break;
    }
}
