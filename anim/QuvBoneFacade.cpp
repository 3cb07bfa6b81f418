// The bone members of the facade. A bone id is avatar node id * 256 + bone
// index; only indices below 256 can be addressed, and every member checks
// the index against the avatar's bones.

#include "core/Quv.h"

#include "anim/QuvAvatarLookup.h"

#include <osg/Matrixf>
#include <osg/Notify>

#include <algorithm>
#include <initializer_list>

namespace {

// The avatar and index of the bone id; null for an id below 0, of no
// avatar, or of an index the avatar does not have.
QuvAvatar* boneOf(int bone, int& index)
{
    if (bone < 0)
        return nullptr;
    QuvAvatar* avatar = quvFindAvatar(bone / 256);
    index = bone % 256;
    return avatar && avatar->validBone(index) ? avatar : nullptr;
}

template <class F>
void withBone(int bone, F&& f)
{
    int index = 0;
    if (QuvAvatar* avatar = boneOf(bone, index))
        f(*avatar, index);
}

// The bone id of the avatar's bone index; -1 for an index from 256 on,
// which the id cannot carry.
int boneId(int avatar, int index) { return index < 256 ? avatar * 256 + index : -1; }

void warnUnaddressable(int avatar, int count)
{
    osg::notify(osg::WARN) << "** WARNING: Avatar " << avatar << " has " << count
                           << " bone(s) from index 256 on, which bone ids cannot address" << std::endl;
}

// Appends the ids of the bone indices (skipping, with one warning, those that
// bone ids cannot address), then adds avatar * 256 to every element.
void appendBoneIds(int avatar, const std::list<int>& indices, std::list<int>& bones)
{
    int skipped = 0;
    for (int index : indices)
    {
        if (boneId(avatar, index) < 0)
            ++skipped;
        else
            bones.push_back(index);
    }
    if (skipped > 0)
        warnUnaddressable(avatar, skipped);
    for (int& bone : bones)
        bone += avatar * 256;
}

void fill(float* out, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), out); }

} // namespace

int Quv::Avatar_GetBone(int avatarId, const char* name)
{
    QuvAvatar* avatar = quvFindAvatar(avatarId);
    if (!avatar)
        return -1;
    const int index = avatar->findBone(name);
    if (index < 0)
        return -1;
    const int id = boneId(avatarId, index);
    if (id < 0)
        warnUnaddressable(avatarId, 1);
    return id;
}

void Quv::Avatar_GetBoneList(int avatarId, std::list<int>& bones, bool rootsOnly)
{
    QuvAvatar* avatar = quvFindAvatar(avatarId);
    osgCal3D::Model* model = avatar ? avatar->getCharacterModel() : nullptr;
    if (!model)
        return;
    std::list<int> indices;
    if (rootsOnly)
        model->GetRootBoneList(indices);
    else
        model->GetBoneList(indices);
    appendBoneIds(avatarId, indices, bones);
}

int Quv::Bone_GetAvatar(int bone) { return bone < 0 ? -1 : bone / 256; }

int Quv::Bone_GetParent(int bone)
{
    int result = -1;
    withBone(bone, [&](QuvAvatar& avatar, int index) {
        const int parent = avatar.getCharacterModel()->GetParentBoneID(index);
        if (parent >= 0)
            result = boneId(bone / 256, parent);
    });
    return result;
}

void Quv::Bone_GetChildren(int bone, std::list<int>& bones)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) {
        std::list<int> indices;
        avatar.getCharacterModel()->GetBoneChildren(index, indices);
        appendBoneIds(bone / 256, indices, bones);
    });
}

const char* Quv::Bone_GetName(int bone)
{
    const char* name = nullptr;
    withBone(bone, [&](QuvAvatar& avatar, int index) { name = avatar.getCharacterModel()->GetBoneName(index); });
    return name;
}

void Quv::Bone_SetLock(int bone, bool rotation, bool translation)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) {
        avatar.getCharacterModel()->LockBone(index, rotation, translation);
    });
}

void Quv::Bone_SetOffset(int bone, float x, float y, float z)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) {
        const float offset[3] = {x, y, -z};
        avatar.getCharacterModel()->OffsetBone(index, offset);
    });
}

void Quv::Bone_SetTranslation(int bone, float x, float y, float z, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneTranslation(index, x, y, z, mode); });
}

void Quv::Bone_SetRotationQuat(int bone, float x, float y, float z, float w, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneRotation(index, x, y, z, w, mode); });
}

void Quv::Bone_SetRotationEuler(int bone, float yaw, float pitch, float roll, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneEuler(index, yaw, pitch, roll, mode); });
}

void Quv::Bone_SetRotationAxisAngle(int bone, float x, float y, float z, float angle, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneAxisAngle(index, x, y, z, angle, mode); });
}

void Quv::Bone_SetLookAt(int bone, float x, float y, float z, float roll, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneLookAt(index, x, y, z, roll, mode); });
}

void Quv::Bone_SetMatrix(int bone, const float* m, int mode)
{
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.setBoneMatrix(index, m, mode); });
}

void Quv::Bone_GetTranslation(int bone, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneTranslation(index, out, mode); });
}

void Quv::Bone_GetQuat(int bone, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f, 1.0f});
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneQuat(index, out, mode); });
}

void Quv::Bone_GetAxisAngle(int bone, float* out, int mode)
{
    fill(out, {0.0f, 1.0f, 0.0f, 0.0f});
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneAxisAngle(index, out, mode); });
}

void Quv::Bone_GetEuler(int bone, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 0.0f});
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneEuler(index, out, mode); });
}

void Quv::Bone_GetLookVector(int bone, float* out, int mode)
{
    fill(out, {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f});
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneLookVector(index, out, mode); });
}

void Quv::Bone_GetMatrix(int bone, float* out, int mode)
{
    const osg::Matrixf identity;
    std::copy(identity.ptr(), identity.ptr() + 16, out);
    withBone(bone, [&](QuvAvatar& avatar, int index) { avatar.getBoneMatrix(index, out, mode); });
}
