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

// Stand-in: nothing is unlinked yet; the linkable only leaves its table.
bool Quv::Linkable_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().linkables, id);
}
