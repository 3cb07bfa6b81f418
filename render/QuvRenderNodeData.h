#pragma once
// QuvRenderNodeData: the user data of a render node's camera, so that cull
// code and the windows' render-node scene pass recognise a render node's
// camera and find its id.
// Stand-in: render nodes are not built yet; only the record exists.

#include "scene/QuvObjectData.h"

class QuvRenderNodeData : public QuvObjectData
{
public:
    explicit QuvRenderNodeData(int renderNodeId) : id(renderNodeId) {}

    int id;

protected:
    ~QuvRenderNodeData() override = default;
};
