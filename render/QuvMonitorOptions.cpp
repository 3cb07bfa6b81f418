#include "core/Quv.h"

// Stand-in: monitors are not enumerated yet, so no "quv.monitor." option is published.
void Quv::updateMonitorOptions() {}
