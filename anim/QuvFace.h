#pragma once
// QuvFace: node kind 5, a talking face: the meshes of a face file
// (anim/FaceFile.h) deformed by weighted morphs (anim/FaceRenderer.h). Its
// model is a group holding the face's renderer. A face linked to an avatar
// follows the avatar's head bone, and its clamp vertices the neck bone
// (Quv::Face_LinkToAvatar, served by the link update). Main thread only.

#include "anim/FaceRenderer.h"
#include "scene/QuvNode.h"

#include <osg/Group>

class QuvFace : public QuvNode
{
public:
    QuvFace();

    // Reads the file; its renderer, in a group, becomes the model. False
    // when the file cannot be opened or holds no face block.
    bool load(const std::string& resolved);

    // QuvNode::Reset, then every morph weight to 0.
    void Reset() override;
    // 5.
    int GetType() const override { return 5; }
    // A new face over a deep copy of the face object (weights 0), with its
    // own renderer and group; null for an empty face.
    QuvNode* Copy() override;
    // A new face sharing group, face object and renderer (weights and neck).
    QuvNode* Clone() override;
    // Splits the first drawable of the geometry of that name off into a
    // sub-node that draws in its place and turns about its own centre; the
    // split drawable gets its own copy of the geometry, so the face object
    // keeps its shape. Null for an odd flags value (the replacing form) or
    // an unknown name.
    QuvNode* GetChild(const char* name, int flags) override;

    QuvFaceObject* getFaceObject() const { return _face.get(); }
    QuvFaceRenderer* getRenderer() const { return _renderer.get(); }

    // Every target of the morph gets the weight; nothing out of range.
    void setMorph(int morph, float weight);
    // The weight of the morph's first target; 0 out of range or without one.
    float getMorph(int morph) const;
    // Every weight to 0.
    void clearMorph();

protected:
    ~QuvFace() override;

private:
    void install(QuvFaceObject* face, QuvFaceRenderer* renderer, osg::Group* group);

    osg::ref_ptr<QuvFaceObject> _face;
    osg::ref_ptr<QuvFaceRenderer> _renderer;
};
