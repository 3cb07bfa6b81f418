#include "core/Quv.h"

// Stand-in: the physics host is not built yet.
void Quv::Physics_Update(const quv::Event&) {}

// Stand-in: the physics host is not built yet, so no engine can start.
bool Quv::Physics_Init() { return false; }

// Stand-in: the physics host is not built yet, so no node has a body there.
void Quv::Physics_RemoveNode(int) {}
