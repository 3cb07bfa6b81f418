#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvFamilyRemove.h"

// Stand-in: animation paths are not built yet; the path only leaves its table.
bool Quv::Path_Remove(int id, bool) { return quvRemoveFromTable(*this, QuvEngineState::get().context().paths, id); }

// Stand-in: control points are not built yet; the point only leaves its table.
bool Quv::ControlPoint_Remove(int id)
{
    return quvRemoveFromTable(*this, QuvEngineState::get().context().controlPoints, id);
}
