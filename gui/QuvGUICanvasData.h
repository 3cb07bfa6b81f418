#pragma once
// QuvGUICanvasData: the user data of a GUI canvas root, so that scene-graph
// code that meets the root finds the canvas (upward matrix walks stop there).
// Stand-in: the canvas pointer is missing; only the id exists.

#include "scene/QuvObjectData.h"

class QuvGUICanvasData : public QuvObjectData
{
public:
    explicit QuvGUICanvasData(int canvasId) : id(canvasId) {}

    int id;

protected:
    ~QuvGUICanvasData() override = default;
};
