#pragma once
// QuvNode: the engine object behind every scene-node id (object type 1), with
// handler lists of its own.
// Stand-in: only the id, the object type and the event target exist yet.

#include "core/Linkable.h"
#include "events/QuvEventTarget.h"

class QuvNode : public quv::Linkable, public QuvEventTarget
{
public:
    int GetObjectType() const override { return 1; }
    int getLinkableType() const override { return 0; }
};
