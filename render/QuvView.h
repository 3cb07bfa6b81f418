#pragma once
// QuvView: a viewpoint into a scene (object type 2), with one scene per eye.
// Stand-in: the viewpoint, head light, movement and change notifications are not built yet.

#include "core/Object.h"

#include <osg/ref_ptr>

class QuvScene;

class QuvView : public quv::Object
{
public:
    QuvView();
    int GetObjectType() const override { return 2; }

    // Bit 1 sets the left scene, bit 2 the right; a null scene is ignored.
    void SetScene(QuvScene* scene, int which);
    // The scene of the left eye (and of mono windows); null until set.
    QuvScene* getLeftScene() const { return _left.get(); }
    // The scene of the right eye; null until set.
    QuvScene* getRightScene() const { return _right.get(); }

protected:
    ~QuvView() override;

private:
    osg::ref_ptr<QuvScene> _left;
    osg::ref_ptr<QuvScene> _right;
};
