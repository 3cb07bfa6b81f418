#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"
#include "events/links/QuvLink.h"

// Stand-in: links are not built yet, so there is nothing to evaluate.
void Quv::Link_Update(const quv::Event&) {}

// Stand-in: links are not built yet; the link leaves the link order and its table.
bool Quv::Link_Remove(int id)
{
    QuvContext& context = QuvEngineState::get().context();
    if (QuvLink* link = context.links.get(id))
        context.linkOrder.remove(link);
    return quvRemoveFromTable(*this, context.links, id);
}

// Stand-in: links are not built yet; the linkable only enters its table and the resource context.
int Quv::Linkable_Add(quv::Linkable* linkable)
{
    if (!linkable)
        return -1;
    int id = QuvEngineState::get().context().linkables.addObject(linkable);
    ResourceContext_AddResource(linkable);
    return id;
}

// Stand-in: nothing is unlinked yet; the linkable only leaves its table.
bool Quv::Linkable_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().linkables, id);
}

// Stand-in: links are not built yet, so no link holds the linkable.
void Quv::Linkable_Unlink(const quv::Linkable*) {}
