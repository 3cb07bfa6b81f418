#pragma once
// QuvScene: one of the worlds a view can show (object type 4).
// Stand-in: the scene graph of a scene is not built yet.

#include "core/Object.h"

class QuvScene : public quv::Object
{
public:
    int GetObjectType() const override { return 4; }
    // Applies a hint code to the scene's whole graph.
    void Hint(int /*hint*/) {}
};
