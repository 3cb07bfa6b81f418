#pragma once
// The head-mounted display extension: finds the runtime's devices and hands
// them out as sensors (HMD, controllers, tracking references), takes the two
// eye textures a script names and, from the first of them on, submits them to
// the runtime's compositor at every buffer swap through a swap hook; the
// device poses are read after each swap, or once a frame in the update while
// no hook is installed. Without a runtime it stays usable and empty.

#include "events/plugins/Extension.h"
#include "extensions/openvr/vr_calls.h"

#include <osg/Texture>
#include <osg/ref_ptr>

#include <mutex>
#include <vector>

class ParvexTracker;
class ParvexHMD;
class ParvexController;
class ParvexCamera;
class ParvexSwapBufferHook;

class ParvexExtension : public quv::Extension
{
public:
    // Starts the runtime; a failure is printed and leaves the extension empty.
    ParvexExtension();
    // Releases the sensors, removes the hook and shuts the runtime down.
    ~ParvexExtension() override;

    const char* getName() const override { return "Parvex Extension"; }
    // Reads the poses while no swap hook is installed.
    void update(const quv::Event& event) override;
    // 1, 2, 3: refreshes the devices and answers the number of HMDs,
    // controllers or tracking references; other commands do nothing.
    void command(quv::Data& data) override;
    // Command 1, 2 or 3 with the list index in "x": that list's sensor; null
    // for an index outside the list or another command. Devices are not refreshed.
    quv::Referenced* createSensor(quv::Data& data) override;
    // Command 1: opens the compositor (installing the hook) and keeps
    // "osg_texture" as the right eye's texture for "x" 2, else the left eye's.
    void modifyTexture(quv::Data& data) override;

    // Makes a sensor for every connected device of class 1, 2 or 4 that has none yet.
    void refreshDevices();
    // Opens the compositor and installs the swap hook once; false (printed) when the compositor fails.
    bool initCompositor();
    // Submits both eyes when the compositor and both textures' GL objects of context 0 exist.
    void submitEyes();
    // Reads the 16 poses (from the compositor, else predicted) and hands each sensor its own.
    void updatePoses();
    // Removes the hook and drops the compositor and both textures.
    void removeHook();

    // The runtime's system interface; null when it failed to start.
    quvvr::IVRSystem* system() const { return _system; }
    // The compositor, null until opened.
    quvvr::IVRCompositor* compositor() const { return _compositor; }
    // The installed hook, or null.
    ParvexSwapBufferHook* swapHook() const { return _swapHook.get(); }
    // The left (0) or right (1) eye texture, or null.
    osg::Texture* eyeTexture(int eye) const;
    // The sensor of a device index, or null.
    ParvexTracker* sensorOf(std::uint32_t index) const;

private:
    quvvr::IVRSystem* _system = nullptr;
    quvvr::IVRCompositor* _compositor = nullptr;
    quvvr::TrackedDevicePose_t _poses[quvvr::k_unMaxTrackedDeviceCount] = {};
    std::vector<osg::ref_ptr<ParvexTracker>> _slots;
    std::vector<osg::ref_ptr<ParvexHMD>> _hmds;
    std::vector<osg::ref_ptr<ParvexController>> _controllers;
    std::vector<osg::ref_ptr<ParvexCamera>> _cameras;
    osg::ref_ptr<ParvexSwapBufferHook> _swapHook;
    // A script thread names the eyes while the swap on the main thread,
    // with script threads let in, submits them.
    osg::ref_ptr<osg::Texture> _leftEye;
    osg::ref_ptr<osg::Texture> _rightEye;
    mutable std::mutex _eyesMutex;
};

namespace quv {

// The extension of a cluster client: a name and nothing else.
class ClusterClientExtension : public Extension
{
public:
    const char* getName() const override { return "Parvex Extension"; }
};

} // namespace quv
