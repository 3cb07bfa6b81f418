#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "events/links/QuvLinkTable.h"

namespace {

QuvLinkTable* linkTable() { return QuvEngineState::get().context().linkTable.get(); }

} // namespace

void Quv::Face_LinkToAvatar(int face, int headBone, int neckBone)
{
    QuvLinkTable* table = linkTable();
    if (!table || !QuvEngineState::get().context().nodes.valid(face) || headBone < 0 || neckBone < 0)
        return;
    table->add(face, headBone, 0, neckBone, true);
}

void Quv::Face_Unlink(int face)
{
    if (QuvLinkTable* table = linkTable())
        table->remove(face, 0);
}

// Stand-in: talking faces are not built yet, so there is no neck transform to set.
void Quv::Face_SetNeckTransform(int, const float*) {}
