#pragma once
// QuvPrimitive: a node of on-the-fly geometry being built.
// Stand-in: the geometry members are not built yet.

#include "scene/QuvNode.h"

class QuvPrimitive : public QuvNode
{
public:
    // Node kind 3.
    int GetType() const override { return 3; }
};
