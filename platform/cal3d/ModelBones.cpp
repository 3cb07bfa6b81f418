// The bone members of osgCal3D::Model.

#include "platform/cal3d/Model.h"

#include "platform/cal3d/Mixer.h"

#include <cal3d/cal3d.h>

namespace osgCal3D {

namespace {

void write(const CalVector& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

void write(const CalQuaternion& q, float* out)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

} // namespace

int Model::GetBoneCount() const { return static_cast<int>(_calModel->getSkeleton()->getVectorBone().size()); }

int Model::GetBoneIDFromName(const std::string& name) const
{
    return _coreModel->getCalCoreModel()->getCoreSkeleton()->getCoreBoneId(name);
}

const char* Model::GetBoneName(int index) const
{
    return validBone(index) ? _calModel->getSkeleton()->getBone(index)->getCoreBone()->getName().c_str() : nullptr;
}

int Model::GetParentBoneID(int index) const
{
    return validBone(index) ? _calModel->getSkeleton()->getBone(index)->getCoreBone()->getParentId() : -1;
}

void Model::GetBoneChildren(int index, std::list<int>& bones) const
{
    if (!validBone(index))
        return;
    for (int child : _calModel->getSkeleton()->getBone(index)->getCoreBone()->getListChildId())
        bones.push_back(child);
}

void Model::GetBoneList(std::list<int>& bones) const
{
    for (int i = 0; i < GetBoneCount(); ++i)
        bones.push_back(i);
}

void Model::GetRootBoneList(std::list<int>& bones) const
{
    for (int root : _coreModel->getCalCoreModel()->getCoreSkeleton()->getVectorRootCoreBoneId())
        bones.push_back(root);
}

#define QUV_BONE_READ(member, source)                                                                           \
    bool Model::member(int index, float* out) const                                                             \
    {                                                                                                           \
        if (!validBone(index))                                                                                  \
            return false;                                                                                       \
        CalBone* bone = _calModel->getSkeleton()->getBone(index);                                               \
        write(source, out);                                                                                     \
        return true;                                                                                            \
    }

QUV_BONE_READ(GetBonePos, bone->getTranslation())
QUV_BONE_READ(GetBoneRot, bone->getRotation())
QUV_BONE_READ(GetBonePosAbs, bone->getTranslationAbsolute())
QUV_BONE_READ(GetBoneRotAbs, bone->getRotationAbsolute())
QUV_BONE_READ(GetBoneOriginalPos, bone->getCoreBone()->getTranslation())
QUV_BONE_READ(GetBoneOriginalRot, bone->getCoreBone()->getRotation())
QUV_BONE_READ(GetBoneOriginalPosAbs, bone->getCoreBone()->getTranslationAbsolute())
QUV_BONE_READ(GetBoneOriginalRotAbs, bone->getCoreBone()->getRotationAbsolute())

#undef QUV_BONE_READ

void Model::poseChanged()
{
    _mixer->updateSkeleton();
}

void Model::RotateBone(int index, const float* rotation)
{
    if (!validBone(index))
        return;
    _mixer->rotateBone(index, CalQuaternion(rotation[0], rotation[1], rotation[2], rotation[3]));
    poseChanged();
}

void Model::TranslateBone(int index, const float* translation)
{
    if (!validBone(index))
        return;
    _mixer->translateBone(index, CalVector(translation[0], translation[1], translation[2]));
    poseChanged();
}

void Model::OffsetBone(int index, const float* offset)
{
    if (!validBone(index))
        return;
    _mixer->offsetBone(index, CalVector(offset[0], offset[1], offset[2]));
    poseChanged();
}

void Model::LockBone(int index, bool rotation, bool translation)
{
    if (!validBone(index))
        return;
    _mixer->lockBone(index, rotation, translation);
    poseChanged();
}

} // namespace osgCal3D
