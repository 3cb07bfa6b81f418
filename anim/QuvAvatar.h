#pragma once
// QuvAvatar: node kind 2, one animated character of the character library
// (platform/cal3d): a core model shared by every avatar of one configuration
// file and a model instance of its own (animation state, mesh visibility,
// morph weights, bone pose), which is the node's model under its transform.
//
// An avatar starts empty (no core model, no model). AddAvatar loads it
// (anim/QuvAvatarLoading.cpp): at once, or with a placeholder (an empty core
// model with a model over it) that setModel later replaces with the pair the
// asynchronous loader read.
//
// The animation notices of every model reach the one AvatarAnimationCallback
// once enableAnimationEvents(true) installed it; it finds the avatar through
// the model's data, an AvatarIdRecord of the avatars that show the model.
//
// Bones (anim/QuvAvatarBones.cpp) are read and set in the facade's frame in
// twelve reference-frame modes; every index is checked against the bone
// count, and a bad one writes and changes nothing. Main thread only, except
// loadCoreModel, which the loader's worker runs too.

#include "anim/QuvBone.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "scene/QuvNode.h"

#include <osg/Matrixd>
#include <osg/Quat>
#include <osg/ref_ptr>

#include <list>
#include <string>
#include <vector>

// The ids of the living avatars that show one model; the newest is the one
// its animation events carry. Cleared when the last of them goes.
class AvatarIdRecord : public osg::Referenced
{
public:
    // Makes the id the current one.
    void add(int id);
    // Forgets the id.
    void remove(int id);
    // The current id; -1 when the record is cleared.
    int current() const { return _ids.empty() ? -1 : _ids.back(); }

private:
    std::vector<int> _ids;
};

class QuvAvatar : public QuvNode
{
public:
    // An empty avatar named "Avatar".
    QuvAvatar();

    // --- QuvNode ---

    // The node's id; the model's record takes it as the current avatar id.
    void SetID(int id) override;
    // The id leaves the model's record before the node gives it up.
    void Remove() override;
    // While inactive the model's time scale is 0; active, the global speed.
    void SetObjectActive(bool active) override;
    // The file name is also the object name.
    void SetFilename(const char* fileName) override;
    // QuvNode::Reset, then level of detail 1, speeds 1, update rate 0 and
    // every animation stopped at once.
    void Reset() override;
    // 2.
    int GetType() const override { return 2; }
    // A new avatar over the same core model with a new model in state 0; no
    // global speed, file path or bone handles. Null for an empty avatar.
    QuvNode* Copy() override;
    // A new avatar sharing core model and model; null for an empty avatar.
    QuvNode* Clone() override;
    // With a name: the matrix of the bone of that name in the mode (nothing
    // written when there is none); else QuvNode's.
    void GetMatrix(float* out, int mode, const char* name) override;
    // With a name: shows or hides that mesh ("** WARNING: Could not find
    // subchild with name: '<name>'" when there is none); else QuvNode's.
    void SetVisible(int value, const char* name, int flags) override;
    // With a name: whether that mesh is shown (false for none); else QuvNode's.
    bool GetVisible(const char* name, int flags) override;

    // --- The character ---

    // The core model and model; null while the avatar is empty.
    osgCal3D::CoreModel* getCoreModel() const { return _coreModel.get(); }
    osgCal3D::Model* getCharacterModel() const { return _characterModel.get(); }
    // The resolved path of the configuration file; empty until loaded.
    const std::string& getFilePath() const { return _filePath; }
    // The overall animation speed (1 at first).
    float getGlobalSpeed() const { return _globalSpeed; }
    // Stores the speed; the model's time scale follows while active.
    void setGlobalSpeed(float speed);
    // Installs the pair (releasing the previous one) and rebuilds the scene
    // part in state 0; settings of the previous model do not carry over.
    void setModel(osgCal3D::CoreModel* coreModel, osgCal3D::Model* model);
    // The model becomes the node's model; with resetState the avatar goes
    // to state 0 (no cycle); back faces are culled.
    void rebuildScene(bool resetState);

    // --- Loading (anim/QuvAvatarLoading.cpp) ---

    // The core model of the resolved file, from osgDB's object cache or read
    // and cached (flags 0x40: animations read on first use); null when it
    // cannot be read. Any thread.
    static osg::ref_ptr<osgCal3D::CoreModel> loadCoreModel(const std::string& resolved, int flags);
    // Finds the file and fills core model, model and file path (with flag
    // 0x20 a placeholder over an empty core model); false, with the error
    // line, when the file is not found or cannot be read.
    bool loadFile(const char* file, int flags);
    // loadFile unlocked for other script threads, then the scene part is
    // rebuilt in state 0.
    bool load(const char* file, int flags);
    // Installs (true) or removes (false) the one animation callback.
    static void enableAnimationEvents(bool on);

    // --- Bones (anim/QuvAvatarBones.cpp) ---

    // The number of bones; 0 while empty.
    int getBoneCount() const;
    // Whether the index names a bone.
    bool validBone(int index) const { return index >= 0 && index < getBoneCount(); }
    // The linkable of the bone, made on first use and kept; null for an
    // index outside 0 .. bone count - 1.
    QuvBone* getBoneHandle(int index);
    // Appends the handles made so far, in bone order.
    void getBoneHandles(std::vector<osg::ref_ptr<QuvBone>>& handles) const;
    // The index of the named bone; negative, after "** ERROR: Bone with name
    // '<name>' does not exist", when there is none.
    int findBone(const char* name);
    // Reads write nothing for a bad index or a mode that has no value.
    void getBoneTranslation(int index, float* out, int mode);
    void getBoneQuat(int index, float* out, int mode);
    void getBoneMatrix(int index, float* out, int mode);
    void getBoneEuler(int index, float* out, int mode);
    void getBoneAxisAngle(int index, float* out, int mode);
    void getBoneLookVector(int index, float* out, int mode);
    // Sets change nothing for a bad index or a mode above 7.
    void setBoneTranslation(int index, float x, float y, float z, int mode);
    void setBoneRotation(int index, float x, float y, float z, float w, int mode);
    void setBoneMatrix(int index, const float* m, int mode);
    void setBoneEuler(int index, float yaw, float pitch, float roll, int mode);
    void setBoneAxisAngle(int index, float x, float y, float z, float angle, int mode);
    void setBoneLookAt(int index, float x, float y, float z, float roll, int mode);

protected:
    // Takes the model from the transform, lets go of the character (and of
    // the cache entry only the cache still holds), cuts the bone handles
    // loose and clears the avatar's id from the record.
    ~QuvAvatar() override;

private:
    // Points the model's data at the record and the record at this avatar.
    void attachRecord(osgCal3D::Model* model, AvatarIdRecord* record);
    void applyTimeScale();
    // setBoneRotation with a quaternion.
    void setBoneRotation(int index, const osg::Quat& q, int mode);
    // Bone math helpers (facade frame).
    osg::Quat boneQuat(int index, int mode);
    osg::Vec3d boneTranslation(int index, int mode, bool& written);
    osg::Matrixd boneMatrix(int index, int mode);
    osg::Quat worldParentRotation(int index);
    osg::Matrixd parentModelMatrix(int index);

    float _globalSpeed = 1.0f;
    osg::ref_ptr<osgCal3D::CoreModel> _coreModel;
    osg::ref_ptr<osgCal3D::Model> _characterModel;
    osg::ref_ptr<AvatarIdRecord> _record;
    std::string _filePath;
    std::vector<osg::ref_ptr<QuvBone>> _bones;
};
