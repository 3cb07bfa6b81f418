#include "core/QuvIDTable.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"

namespace quvidtable {

void reportAdded(int id, int objectType)
{
    if (QuvClusterHandler* handler = QuvGlobalState::get().getClusterHandler())
        handler->objectAdded(static_cast<unsigned>(id), static_cast<unsigned>(objectType),
                             QuvEngineState::clusterMaskNow());
}

void reportRemoved(int id, int objectType)
{
    if (QuvClusterHandler* handler = QuvGlobalState::get().getClusterHandler())
        handler->objectRemoved(static_cast<unsigned>(id), static_cast<unsigned>(objectType),
                               QuvEngineState::clusterMaskNow());
}

} // namespace quvidtable
