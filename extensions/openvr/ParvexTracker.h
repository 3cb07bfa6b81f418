#pragma once
// One tracked device of the runtime as an engine sensor: a link source of
// position and orientation in the engine's left-handed frame, fed once a frame
// with the device's pose by the extension. ParvexHMD, ParvexController and
// ParvexCamera add their own commands; command 1, common to all, answers the
// device's render model as a model file.

#include "events/plugins/ExtensionObjects.h"
#include "extensions/openvr/vr_calls.h"

#include <string>

class ParvexTracker : public quv::ExtensionSensor
{
public:
    // The system interface is the extension's and must outlive the sensor.
    ParvexTracker(quvvr::IVRSystem* system, std::uint32_t deviceIndex);
    ~ParvexTracker() override;

    // Position and orientation.
    int getSourceType() const override { return 3; }
    int getDestType() const override { return 0; }
    // The position of the last valid pose ((0, 0, 0) before any); always true.
    bool getPosition(float* xyz, int mode) override;
    // The orientation of the last valid pose ((0, 0, 0, 1) before any); always true.
    bool getOrientation(float* xyzw, int mode) override;
    // Command 1: the render model's file as a byte string (no result when it cannot be made).
    void command(quv::Data& data) override;

    // Keeps the pose record; a valid pose also moves the sensor (x, y, −z).
    void setPose(const quvvr::TrackedDevicePose_t& pose);

    // The last pose handed in (all zero before any).
    const quvvr::TrackedDevicePose_t& lastPose() const { return _lastPose; }
    std::uint32_t deviceIndex() const { return _deviceIndex; }

protected:
    // A string property of the device; empty when the device has none.
    std::string stringProperty(quvvr::ETrackedDeviceProperty property) const;
    float floatProperty(quvvr::ETrackedDeviceProperty property) const;

    quvvr::IVRSystem* _system;
    std::uint32_t _deviceIndex;

private:
    quvvr::TrackedDevicePose_t _lastPose{};
    float _position[3] = {0, 0, 0};
    float _orientation[4] = {0, 0, 0, 1};
};

// The head-mounted display: render size (100), eye projection (101) and view
// offset (102) for "x" 2 the right eye and otherwise the left, the user's IPD
// (103), 104 ignored, the hidden-area mesh as a model file (105).
class ParvexHMD : public ParvexTracker
{
public:
    using ParvexTracker::ParvexTracker;
    const char* getName() const override { return "Parvex HMD"; }
    void command(quv::Data& data) override;
};

// A hand controller: five buttons read every frame and reported to the
// engine's callback as they change; trigger (100), trackpad (101) and a
// vibration pulse of "x" seconds (102).
class ParvexController : public ParvexTracker
{
public:
    using ParvexTracker::ParvexTracker;
    const char* getName() const override { return "Parvex Controller"; }
    // Reads the controller state and reports button changes; a failed read changes nothing.
    void update(const quv::Event& event) override;
    void command(quv::Data& data) override;
    // 5.
    int getButtonCount() const override { return 5; }
    // Bit (button modulo 32) of the mask; 0 for a negative button.
    int getButtonState(int button) const override;
    int getButtonMask() const override { return static_cast<int>(_buttonMask); }

    // The state of the last successful read (all zero before any).
    const quvvr::VRControllerState_t& state() const { return _state; }

private:
    void reportButtons(std::uint32_t before, std::uint32_t now);

    quvvr::VRControllerState_t _state{};
    std::uint32_t _buttonMask = 0;
};

// A tracking reference: its tracking frustum (100).
class ParvexCamera : public ParvexTracker
{
public:
    using ParvexTracker::ParvexTracker;
    const char* getName() const override { return "Parvex Camera"; }
    void command(quv::Data& data) override;
};
