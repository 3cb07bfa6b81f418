#include "extensions/openvr/ParvexExtension.h"

#include "events/plugins/Application.h"
#include "extensions/openvr/ParvexApplication.h"
#include "extensions/openvr/ParvexData.h"
#include "extensions/openvr/ParvexSwapBufferHook.h"
#include "extensions/openvr/ParvexTracker.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kSwapHookKind = 1;

// The list entry at the index "x" names; null outside the list.
template <typename Sensor>
quv::Referenced* listEntry(const std::vector<osg::ref_ptr<Sensor>>& list, const quv::Data& data)
{
    const int index = parvexdata::truncated(parvexdata::x(data));
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index].get() : nullptr;
}

} // namespace

ParvexExtension::ParvexExtension()
{
    quvvr::EVRInitError error = quvvr::VRInitError_None;
    _system = quvvr::VR_Init(&error, quvvr::VRApplication_Scene);
    if (error != quvvr::VRInitError_None)
        std::fprintf(stderr, "** ERROR: Failed to init Parvex runtime: %s\n", quvvr::VR_GetStringForHmdError(error));
    _slots.resize(quvvr::k_unMaxTrackedDeviceCount);
}

ParvexExtension::~ParvexExtension()
{
    _slots.clear();
    _hmds.clear();
    _controllers.clear();
    _cameras.clear();
    removeHook();
    if (_system)
    {
        quvvr::VR_Shutdown();
        _system = nullptr;
    }
}

void ParvexExtension::update(const quv::Event&)
{
    if (!_swapHook)
        updatePoses();
}

void ParvexExtension::command(quv::Data& data)
{
    std::size_t count = 0;
    switch (parvexdata::command(data))
    {
    case 1:
        refreshDevices();
        count = _hmds.size();
        break;
    case 2:
        refreshDevices();
        count = _controllers.size();
        break;
    case 3:
        refreshDevices();
        count = _cameras.size();
        break;
    default:
        return;
    }
    parvexdata::setResult(data, PyLong_FromSize_t(count));
}

quv::Referenced* ParvexExtension::createSensor(quv::Data& data)
{
    switch (parvexdata::command(data))
    {
    case 1:
        return listEntry(_hmds, data);
    case 2:
        return listEntry(_controllers, data);
    case 3:
        return listEntry(_cameras, data);
    default:
        return nullptr;
    }
}

void ParvexExtension::refreshDevices()
{
    if (!_system)
        return;
    for (std::uint32_t index = 0; index < quvvr::k_unMaxTrackedDeviceCount; ++index)
    {
        if (_slots[index] || !_system->IsTrackedDeviceConnected(index))
            continue;
        switch (_system->GetTrackedDeviceClass(index))
        {
        case quvvr::TrackedDeviceClass_HMD:
            _hmds.push_back(new ParvexHMD(_system, index));
            _slots[index] = _hmds.back().get();
            break;
        case quvvr::TrackedDeviceClass_Controller:
            _controllers.push_back(new ParvexController(_system, index));
            _slots[index] = _controllers.back().get();
            break;
        case quvvr::TrackedDeviceClass_TrackingReference:
            _cameras.push_back(new ParvexCamera(_system, index));
            _slots[index] = _cameras.back().get();
            break;
        default:
            // Asked again at the next refresh.
            break;
        }
    }
}

ParvexTracker* ParvexExtension::sensorOf(std::uint32_t index) const
{
    return index < _slots.size() ? _slots[index].get() : nullptr;
}

void ParvexExtension::modifyTexture(quv::Data& data)
{
    if (parvexdata::command(data) != 1)
        return;
    initCompositor();
    osg::Texture* texture = data.getValueOr<osg::Texture*>("osg_texture", nullptr);
    std::lock_guard<std::mutex> lock(_eyesMutex);
    osg::ref_ptr<osg::Texture>& slot = parvexdata::truncated(parvexdata::x(data)) == 2 ? _rightEye : _leftEye;
    if (texture && texture != slot.get())
        slot = texture;
}

osg::Texture* ParvexExtension::eyeTexture(int eye) const
{
    std::lock_guard<std::mutex> lock(_eyesMutex);
    return (eye == 1 ? _rightEye : _leftEye).get();
}

bool ParvexExtension::initCompositor()
{
    if (_compositor)
        return true;
    quvvr::EVRInitError error = quvvr::VRInitError_None;
    _compositor = static_cast<quvvr::IVRCompositor*>(quvvr::VR_GetGenericInterface(quvvr::IVRCompositor_Version, &error));
    if (error != quvvr::VRInitError_None)
    {
        _compositor = nullptr;
        std::fprintf(stderr, "** ERROR: Failed to init Parvex compositor: %s\n", quvvr::VR_GetStringForHmdError(error));
        return false;
    }
    if (_swapHook)
        return true;
    _swapHook = new ParvexSwapBufferHook(this);
    if (quv::Application* application = parvexApplication())
        application->Hook_Add(kSwapHookKind, _swapHook.get());
    return true;
}

void ParvexExtension::submitEyes()
{
    osg::ref_ptr<osg::Texture> leftEye, rightEye;
    {
        std::lock_guard<std::mutex> lock(_eyesMutex);
        leftEye = _leftEye;
        rightEye = _rightEye;
    }
    if (!_compositor || !leftEye || !rightEye)
        return;
    osg::Texture::TextureObject* left = leftEye->getTextureObject(0);
    osg::Texture::TextureObject* right = rightEye->getTextureObject(0);
    if (!left || !right)
        return;
    const quvvr::Texture_t leftTexture = {reinterpret_cast<void*>(static_cast<std::uintptr_t>(left->id())),
                                          quvvr::TextureType_OpenGL, 0};
    const quvvr::Texture_t rightTexture = {reinterpret_cast<void*>(static_cast<std::uintptr_t>(right->id())),
                                           quvvr::TextureType_OpenGL, 0};
    _compositor->Submit(quvvr::Eye_Left, &leftTexture, nullptr, 0);
    _compositor->Submit(quvvr::Eye_Right, &rightTexture, nullptr, 0);
}

void ParvexExtension::updatePoses()
{
    if (!_system)
        return;
    if (_compositor)
        _compositor->WaitGetPoses(_poses, quvvr::k_unMaxTrackedDeviceCount, nullptr, 0);
    else
    {
        const float frequency = _system->GetFloatTrackedDeviceProperty(0, quvvr::Prop_DisplayFrequency_Float, nullptr);
        const float toPhotons = _system->GetFloatTrackedDeviceProperty(0, quvvr::Prop_SecondsFromVsyncToPhotons_Float, nullptr);
        _system->GetDeviceToAbsoluteTrackingPose(quvvr::TrackingUniverseStanding, toPhotons + 1.0f / frequency, _poses,
                                                 quvvr::k_unMaxTrackedDeviceCount);
    }
    for (std::uint32_t index = 0; index < quvvr::k_unMaxTrackedDeviceCount; ++index)
    {
        if (_slots[index])
            _slots[index]->setPose(_poses[index]);
    }
}

void ParvexExtension::removeHook()
{
    if (_swapHook)
    {
        if (quv::Application* application = parvexApplication())
            application->Hook_Remove(kSwapHookKind, _swapHook.get());
    }
    _compositor = nullptr;
    _swapHook = nullptr;
    std::lock_guard<std::mutex> lock(_eyesMutex);
    _leftEye = nullptr;
    _rightEye = nullptr;
}
