#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "core/QuvOptions.h"
#include "render/QuvMonitorList.h"

int Quv::updateMonitorOptions()
{
    QuvMonitorList& monitors = QuvMonitorList::get();
    monitors.enumerateMonitorRecords();
    QuvOptions* options = QuvEngineState::get().options.get();
    return options ? monitors.publish(*options) : static_cast<int>(monitors.records().size());
}
