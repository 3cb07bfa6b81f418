#pragma once
// QuvSceneData: the user data of a scene's root groups, so that scene-graph code
// recognises a scene root (upward matrix walks stop there) and finds its id.
// Stand-in: the scene does not attach it yet; only the id exists.

#include "scene/QuvObjectData.h"

class QuvSceneData : public QuvObjectData
{
public:
    explicit QuvSceneData(int sceneId) : id(sceneId) {}

    int id;

protected:
    ~QuvSceneData() override = default;
};
