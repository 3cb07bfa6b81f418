#include "core/Quv.h"

// Stand-in: the physics host is not built yet.
void Quv::Physics_Update(const quv::Event&) {}
