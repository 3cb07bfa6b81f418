// The bones of QuvAvatar: handles, and reads and sets in the twelve
// reference-frame modes. The library's values are in the scene graph's frame
// with Cal3D's quaternions; conv() turns a position (x, y, z) into (x, y, -z)
// and a quaternion (x, y, z, w) into (x, y, -z, w), and back. Products are
// osg::Quat and osg::Matrixd products: in a * b, a applies first.

#include "anim/QuvAvatar.h"

#include "core/MatrixUtils.h"

#include <osg/Notify>

#include <algorithm>
#include <cmath>

namespace {

const float kPi = 3.1415927f;

osg::Vec3d conv(const osg::Vec3d& v) { return osg::Vec3d(v.x(), v.y(), -v.z()); }
osg::Quat conv(const osg::Quat& q) { return osg::Quat(q.x(), q.y(), -q.z(), q.w()); }

using Read = bool (osgCal3D::Model::*)(int, float*) const;

osg::Vec3d position(const osgCal3D::Model& model, Read read, int index)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    (model.*read)(index, v);
    return osg::Vec3d(v[0], v[1], v[2]);
}

osg::Quat rotation(const osgCal3D::Model& model, Read read, int index)
{
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    (model.*read)(index, q);
    return osg::Quat(q[0], q[1], q[2], q[3]);
}

osg::Matrixd poseMatrix(const osg::Quat& q, const osg::Vec3d& t)
{
    osg::Matrixd m;
    m.makeRotate(q);
    m.setTrans(t);
    return m;
}

void writeVec3(const osg::Vec3d& v, float* out)
{
    out[0] = static_cast<float>(v.x());
    out[1] = static_cast<float>(v.y());
    out[2] = static_cast<float>(v.z());
}

void writeQuat(const osg::Quat& q, float* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<float>(q[i]);
}

// Modes that place the bone in the world read the avatar's transform.
bool readsWorldPosition(int mode) { return mode == 4 || mode == 5 || mode == 7 || mode == 9 || mode == 11; }
bool readsWorldRotation(int mode) { return mode == 4 || mode == 5 || mode == 9; }

} // namespace

// --- Handles ---

int QuvAvatar::getBoneCount() const { return _characterModel.valid() ? _characterModel->GetBoneCount() : 0; }

QuvBone* QuvAvatar::getBoneHandle(int index)
{
    if (!validBone(index))
        return nullptr;
    const std::size_t count = static_cast<std::size_t>(getBoneCount());
    if (_bones.size() != count)
    {
        for (std::size_t i = count; i < _bones.size(); ++i)
            if (_bones[i].valid())
                _bones[i]->detachAvatar();
        _bones.resize(count);
    }
    osg::ref_ptr<QuvBone>& handle = _bones[static_cast<std::size_t>(index)];
    if (!handle)
        handle = new QuvBone(this, index);
    return handle.get();
}

void QuvAvatar::getBoneHandles(std::vector<osg::ref_ptr<QuvBone>>& handles) const
{
    for (const auto& handle : _bones)
        if (handle)
            handles.push_back(handle);
}

int QuvAvatar::findBone(const char* name)
{
    const int index = _characterModel.valid() && name ? _characterModel->GetBoneIDFromName(name) : -1;
    if (index < 0)
        osg::notify(osg::FATAL) << "** ERROR: Bone with name '" << (name ? name : "") << "' does not exist"
                                << std::endl;
    return index;
}

// --- Reading ---

osg::Quat QuvAvatar::worldParentRotation(int index)
{
    const int parent = _characterModel->GetParentBoneID(index);
    if (parent >= 0)
        return boneQuat(parent, 4);
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    QuvNode::GetQuat(q, 4);
    return osg::Quat(q[0], q[1], q[2], q[3]);
}

osg::Matrixd QuvAvatar::parentModelMatrix(int index)
{
    const int parent = _characterModel->GetParentBoneID(index);
    if (parent < 0)
        return osg::Matrixd::identity();
    const osgCal3D::Model& model = *_characterModel;
    return poseMatrix(conv(rotation(model, &osgCal3D::Model::GetBoneRotAbs, parent)),
                      conv(position(model, &osgCal3D::Model::GetBonePosAbs, parent)));
}

osg::Quat QuvAvatar::boneQuat(int index, int mode)
{
    const osgCal3D::Model& model = *_characterModel;
    if (readsWorldRotation(mode))
        notifyRead();
    const bool original = mode >= 8 && mode <= 11;
    const osg::Quat relative =
        conv(rotation(model, original ? &osgCal3D::Model::GetBoneOriginalRot : &osgCal3D::Model::GetBoneRot, index));
    const int parent = model.GetParentBoneID(index);
    const osg::Quat bind = conv(rotation(model, &osgCal3D::Model::GetBoneOriginalRotAbs, index));
    const osg::Quat parentBind =
        parent >= 0 ? conv(rotation(model, &osgCal3D::Model::GetBoneOriginalRotAbs, parent)) : osg::Quat();
    switch (mode)
    {
    case 0:
    case 1:
    case 8:
        return relative;
    case 4:
    case 5:
    case 9:
    {
        const osg::Quat n = _transform->getRotation(4);
        const osg::Quat world(-n.x(), -n.y(), n.z(), n.w());
        const Read absolute = mode == 9 ? &osgCal3D::Model::GetBoneOriginalRotAbs : &osgCal3D::Model::GetBoneRotAbs;
        return conv(rotation(model, absolute, index)) * world;
    }
    case 6:
    case 10:
        return bind.inverse() * relative * parentBind;
    case 7:
    case 11:
        return bind.inverse() * relative * worldParentRotation(index);
    default:
        return osg::Quat();
    }
}

osg::Vec3d QuvAvatar::boneTranslation(int index, int mode, bool& written)
{
    const osgCal3D::Model& model = *_characterModel;
    written = true;
    if (readsWorldPosition(mode))
        notifyRead();
    switch (mode)
    {
    case 0:
    case 1:
        return conv(position(model, &osgCal3D::Model::GetBonePos, index));
    case 4:
    case 5:
    case 7:
    case 9:
    case 11:
    {
        const Read absolute = mode >= 9 ? &osgCal3D::Model::GetBoneOriginalPosAbs : &osgCal3D::Model::GetBonePosAbs;
        return conv(position(model, absolute, index) * _transform->getMatrix(4));
    }
    case 6:
        return conv(position(model, &osgCal3D::Model::GetBonePosAbs, index));
    case 8:
        return conv(position(model, &osgCal3D::Model::GetBoneOriginalPos, index));
    case 10:
        return conv(position(model, &osgCal3D::Model::GetBoneOriginalPosAbs, index));
    default:
        written = false;
        return osg::Vec3d();
    }
}

osg::Matrixd QuvAvatar::boneMatrix(int index, int mode)
{
    bool written = false;
    const osg::Vec3d translation = boneTranslation(index, mode, written);
    return poseMatrix(boneQuat(index, mode), written ? translation : osg::Vec3d());
}

void QuvAvatar::getBoneTranslation(int index, float* out, int mode)
{
    if (!validBone(index))
        return;
    bool written = false;
    const osg::Vec3d translation = boneTranslation(index, mode, written);
    if (written)
        writeVec3(translation, out);
}

void QuvAvatar::getBoneQuat(int index, float* out, int mode)
{
    if (validBone(index))
        writeQuat(boneQuat(index, mode), out);
}

void QuvAvatar::getBoneMatrix(int index, float* out, int mode)
{
    if (!validBone(index))
        return;
    const osg::Matrixd m = boneMatrix(index, mode);
    std::transform(m.ptr(), m.ptr() + 16, out, [](double v) { return static_cast<float>(v); });
}

void QuvAvatar::getBoneEuler(int index, float* out, int mode)
{
    if (!validBone(index))
        return;
    osg::Matrixd m;
    m.makeRotate(boneQuat(index, mode));
    MatrixUtils::getEuler(m, out);
}

void QuvAvatar::getBoneAxisAngle(int index, float* out, int mode)
{
    if (!validBone(index))
        return;
    double angle = 0.0;
    osg::Vec3d axis;
    boneQuat(index, mode).getRotate(angle, axis);
    writeVec3(axis, out);
    out[3] = static_cast<float>(angle * 180.0 / kPi);
}

void QuvAvatar::getBoneLookVector(int index, float* out, int mode)
{
    if (!validBone(index))
        return;
    osg::Matrixd m;
    m.makeRotate(boneQuat(index, mode));
    for (int i = 0; i < 3; ++i)
    {
        out[i] = static_cast<float>(m(2, i));
        out[3 + i] = static_cast<float>(m(1, i));
    }
}

// --- Setting ---

void QuvAvatar::setBoneRotation(int index, float x, float y, float z, float w, int mode)
{
    if (!validBone(index) || mode < 0 || mode > 7)
        return;
    osg::Quat q(x, y, z, w);
    const double length = q.length();
    if (length > 0.0)
        q /= length;
    const osgCal3D::Model& model = *_characterModel;
    const osg::Quat relative = rotation(model, &osgCal3D::Model::GetBoneRot, index);
    osg::Quat r;
    switch (mode)
    {
    case 0:
        r = conv(q);
        break;
    case 1:
        r = conv(q) * relative;
        break;
    case 2:
    case 3:
        r = relative * conv(q);
        break;
    case 4:
        r = conv(q * worldParentRotation(index).inverse());
        break;
    case 5:
    {
        setBoneRotation(index, boneQuat(index, 4) * q, 4);
        return;
    }
    case 6:
    {
        const int parent = model.GetParentBoneID(index);
        const osg::Quat parentBind =
            parent >= 0 ? conv(rotation(model, &osgCal3D::Model::GetBoneOriginalRotAbs, parent)) : osg::Quat();
        r = conv(conv(rotation(model, &osgCal3D::Model::GetBoneOriginalRotAbs, index)) * q * parentBind.inverse());
        break;
    }
    default: // 7
        r = conv(conv(rotation(model, &osgCal3D::Model::GetBoneOriginalRotAbs, index)) * q *
                 worldParentRotation(index).inverse());
        break;
    }
    float values[4];
    writeQuat(r, values);
    _characterModel->RotateBone(index, values);
}

void QuvAvatar::setBoneTranslation(int index, float x, float y, float z, int mode)
{
    if (!validBone(index) || mode < 0 || mode > 7)
        return;
    const osg::Vec3d v(x, y, z);
    const osgCal3D::Model& model = *_characterModel;
    osg::Vec3d t;
    switch (mode)
    {
    case 0:
        t = conv(v);
        break;
    case 1:
        t = position(model, &osgCal3D::Model::GetBonePos, index) + conv(v);
        break;
    case 2:
    case 3:
        t = conv((osg::Matrixd::translate(v) * boneMatrix(index, 0)).getTrans());
        break;
    case 4:
    case 7:
    {
        float g[16];
        QuvNode::GetMatrix(g, 4, nullptr);
        const osg::Matrixd placement = parentModelMatrix(index) * osg::Matrixd(g);
        t = conv((osg::Matrixd::translate(v) * osg::Matrixd::inverse(placement)).getTrans());
        break;
    }
    case 5:
    {
        bool written = false;
        const osg::Vec3d world = boneTranslation(index, 4, written) + v;
        setBoneTranslation(index, static_cast<float>(world.x()), static_cast<float>(world.y()),
                           static_cast<float>(world.z()), 4);
        return;
    }
    default: // 6
        if (model.GetParentBoneID(index) < 0)
            t = conv(v);
        else
            t = conv((osg::Matrixd::translate(v) * osg::Matrixd::inverse(parentModelMatrix(index))).getTrans());
        break;
    }
    float values[3];
    writeVec3(t, values);
    _characterModel->TranslateBone(index, values);
}

void QuvAvatar::setBoneMatrix(int index, const float* values, int mode)
{
    if (!validBone(index))
        return;
    osg::Matrixd m(values);
    if (mode == 1)
    {
        m = boneMatrix(index, 0) * m;
        mode = 0;
    }
    else if (mode == 2 || mode == 3)
    {
        m = m * boneMatrix(index, 0);
        mode = 0;
    }
    else if (mode == 5)
    {
        m = boneMatrix(index, 4) * m;
        mode = 4;
    }
    osg::Quat q;
    m.get(q);
    const osg::Vec3d t = m.getTrans();
    setBoneRotation(index, q, mode);
    setBoneTranslation(index, static_cast<float>(t.x()), static_cast<float>(t.y()), static_cast<float>(t.z()), mode);
}

void QuvAvatar::setBoneEuler(int index, float yaw, float pitch, float roll, int mode)
{
    setBoneRotation(index, MatrixUtils::quatFromEuler(yaw, pitch, roll), mode);
}

void QuvAvatar::setBoneAxisAngle(int index, float x, float y, float z, float angle, int mode)
{
    osg::Quat q;
    q.makeRotate(angle * kPi / 180.0f, osg::Vec3d(x, y, z));
    setBoneRotation(index, q, mode);
}

void QuvAvatar::setBoneLookAt(int index, float x, float y, float z, float roll, int mode)
{
    if (!validBone(index))
        return;
    float p[3] = {0.0f, 0.0f, 0.0f};
    getBoneTranslation(index, p, mode);
    osg::Vec3d d = osg::Vec3d(x, y, z) - osg::Vec3d(p[0], p[1], p[2]);
    if (d == osg::Vec3d(0.0, 0.0, 0.0))
        d.set(0.0, 0.0, 1.0);
    if (d.length() > 0.0)
        d.normalize();
    const bool vertical = d == osg::Vec3d(0.0, 1.0, 0.0) || d == osg::Vec3d(0.0, -1.0, 0.0);
    osg::Vec3d side = (vertical ? osg::Vec3d(1.0, 0.0, 0.0) : osg::Vec3d(0.0, 1.0, 0.0)) ^ d;
    if (side.length() > 0.0)
        side.normalize();
    osg::Vec3d up = d ^ side;
    if (up.length() > 0.0)
        up.normalize();
    osg::Matrixd m(side.x(), side.y(), side.z(), 0.0, up.x(), up.y(), up.z(), 0.0, d.x(), d.y(), d.z(), 0.0, 0.0, 0.0,
                   0.0, 1.0);
    m = osg::Matrixd::rotate(roll * kPi / 180.0f, osg::Vec3d(0.0, 0.0, 1.0)) * m;
    osg::Quat q;
    m.get(q);
    setBoneRotation(index, q, mode);
}

void QuvAvatar::setBoneRotation(int index, const osg::Quat& q, int mode)
{
    setBoneRotation(index, static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                    static_cast<float>(q.w()), mode);
}
