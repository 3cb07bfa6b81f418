#include "extensions/openvr/ParvexTracker.h"

#include "extensions/openvr/ParvexData.h"
#include "extensions/openvr/ParvexModelCache.h"

#include <osg/Matrixf>

#include <algorithm>
#include <cstring>
#include <vector>

ParvexTracker::ParvexTracker(quvvr::IVRSystem* system, std::uint32_t deviceIndex)
    : _system(system), _deviceIndex(deviceIndex)
{
}

ParvexTracker::~ParvexTracker()
{
    delete[] _data;
}

bool ParvexTracker::getPosition(float* xyz, int)
{
    std::copy(_position, _position + 3, xyz);
    return true;
}

bool ParvexTracker::getOrientation(float* xyzw, int)
{
    std::copy(_orientation, _orientation + 4, xyzw);
    return true;
}

void ParvexTracker::setPose(const quvvr::TrackedDevicePose_t& pose)
{
    _lastPose = pose;
    if (!pose.poseIsValid)
        return;
    const auto& m = pose.deviceToAbsolute.m;
    _position[0] = m[0][3];
    _position[1] = m[1][3];
    _position[2] = -m[2][3];
    // The runtime's frame is right-handed: the rotation is taken from the
    // transposed matrix and mirrored in z.
    osg::Matrixf rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation(row, column) = m[column][row];
    const osg::Quat quat = rotation.getRotate();
    _orientation[0] = static_cast<float>(-quat.x());
    _orientation[1] = static_cast<float>(-quat.y());
    _orientation[2] = static_cast<float>(quat.z());
    _orientation[3] = static_cast<float>(quat.w());
}

void ParvexTracker::command(quv::Data& data)
{
    if (parvexdata::command(data) != 1)
        return;
    const ParvexModelCache::Buffer& model =
        ParvexModelCache::instance().modelBuffer(stringProperty(quvvr::Prop_RenderModelName_String));
    if (!model.empty())
        parvexdata::setResult(data, parvexdata::bytes(model));
}

std::string ParvexTracker::stringProperty(quvvr::ETrackedDeviceProperty property) const
{
    const std::uint32_t size = _system->GetStringTrackedDeviceProperty(_deviceIndex, property, nullptr, 0, nullptr);
    if (size == 0)
        return std::string();
    std::vector<char> text(size, '\0');
    const std::uint32_t written = _system->GetStringTrackedDeviceProperty(_deviceIndex, property, text.data(), size, nullptr);
    // The runtime may write less than it first announced: stop at its length or the first NUL.
    const std::size_t bounded = std::min<std::size_t>(written, size);
    return std::string(text.data(), strnlen(text.data(), bounded));
}

float ParvexTracker::floatProperty(quvvr::ETrackedDeviceProperty property) const
{
    return _system->GetFloatTrackedDeviceProperty(_deviceIndex, property, nullptr);
}
