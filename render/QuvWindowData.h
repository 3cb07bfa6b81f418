#pragma once
// QuvWindowData: the user data that maps a window's scene-graph objects (its
// scene view, cull visitor, camera, root and layer groups) back to the window,
// so that code holding only a graph object (a cull callback, a pick surface)
// finds its window id. One instance is shared by the objects of a window.

#include "scene/QuvObjectData.h"

class QuvWindowData : public QuvObjectData
{
public:
    explicit QuvWindowData(int windowId) : id(windowId) {}

    int id;

protected:
    ~QuvWindowData() override = default;
};
