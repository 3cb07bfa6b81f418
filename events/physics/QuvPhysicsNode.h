#pragma once
// QuvPhysicsNode: the body of one node in the physics engine plug-in, held by
// the node with a counted pointer.
// Stand-in: the body's shape list and operations are not built yet.

#include "core/Referenced.h"

class QuvPhysicsNode : public quv::Referenced
{
};
