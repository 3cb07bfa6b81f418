#pragma once
// QuvSound3DManager: the host of the 3D-sound engine plug-in; it exists only
// once 3D sound was started.
// Stand-in: 3D sound is not built yet, so the manager never exists.

#include "core/Referenced.h"

class QuvSound3DManager : public quv::Referenced
{
public:
    // The manager when 3D sound was started; null otherwise.
    static QuvSound3DManager* find() { return nullptr; }
    // Removes every 3D sound attached to the node.
    void removeNode(int /*nodeId*/) {}
};
