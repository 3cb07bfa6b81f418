#pragma once
// QuvGUICanvasData: the user data of a GUI canvas root, so that scene-graph
// code that meets the root finds the canvas (upward matrix walks stop there).
// The canvas pointer is not counted: the canvas clears the record before it
// goes.

#include "scene/QuvObjectData.h"

class QuvGUICanvas;

class QuvGUICanvasData : public QuvObjectData
{
public:
    QuvGUICanvasData(int canvasId, QuvGUICanvas* owner) : id(canvasId), canvas(owner) {}

    int id;
    QuvGUICanvas* canvas;

protected:
    ~QuvGUICanvasData() override = default;
};
