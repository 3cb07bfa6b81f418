#include "core/Quv.h"

// Stand-in: hotspots are not built yet.
void Quv::Hotspot_Update(const quv::Event&) {}
