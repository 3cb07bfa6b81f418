#pragma once
// QuvSceneData: the user data of a scene's root groups, so that scene-graph code
// recognises a scene root (upward matrix walks stop there, node listings do
// not cross it) and finds its id. One instance is shared by the groups of a scene.

#include "scene/QuvObjectData.h"

class QuvSceneData : public QuvObjectData
{
public:
    explicit QuvSceneData(int sceneId) : id(sceneId) {}

    int id;

protected:
    ~QuvSceneData() override = default;
};
