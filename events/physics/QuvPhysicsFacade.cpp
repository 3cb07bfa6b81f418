#include "core/Quv.h"

#include <string>

// Stand-in: the physics host is not built yet.
void Quv::Physics_Update(const quv::Event&) {}

// Stand-in: the physics host is not built yet, so no engine can start.
bool Quv::Physics_Init() { return false; }

// Stand-in: the physics host is not built yet, so no node has a body there.
void Quv::Physics_RemoveNode(int) {}

namespace {
std::string g_physicsEngineName;
}

// Stand-in: the physics host is not built yet; the library name is only kept.
bool Quv::Engine_LoadPhysics(const char* library)
{
    g_physicsEngineName = library ? library : "";
    return true;
}

// Stand-in: the physics host is not built yet, so no joint can be made.
int Quv::Physics_AddJoint(int, int, quv::Data&) { return -1; }
