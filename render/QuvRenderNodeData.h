#pragma once
// QuvRenderNodeData: the user data of a render node's camera, so that cull
// code and the windows' render-node scene pass recognise a render node's
// camera and find its id.

#include "scene/QuvObjectData.h"

class QuvRenderNodeData : public QuvObjectData
{
public:
    explicit QuvRenderNodeData(int renderNodeId) : id(renderNodeId) {}

    // Set by the render node's own pseudo mode -25: nodes limited to render
    // nodes (or kept out of them) tell main-camera render nodes apart by it.
    bool mainCamera = false;
    int id;

protected:
    ~QuvRenderNodeData() override = default;
};
