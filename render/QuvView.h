#pragma once
// QuvView: a viewpoint into a scene (object type 2).
// Stand-in: only the scene it shows exists yet.

#include "core/Object.h"

class QuvView : public quv::Object
{
public:
    explicit QuvView(int scene) : _scene(scene) {}
    int GetObjectType() const override { return 2; }
    // The id of the scene the view was made for.
    int GetSceneID() const { return _scene; }

private:
    int _scene;
};
