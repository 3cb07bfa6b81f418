// The tracked-device sensors over the simulated runtime: poses, buttons and
// the device commands.

#include "PythonResults.h"
#include "SimulatedRuntime.h"

#include "extensions/openvr/ParvexModelCache.h"
#include "extensions/openvr/ParvexTracker.h"

#include <osg/ref_ptr>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using quvtest::commandData;
using quvtest::numbersOf;

class RecordingCallback : public quv::SensorCallback
{
public:
    void buttonDown(const int* sensorAndButton) override { record("down", sensorAndButton); }
    void buttonUp(const int* sensorAndButton) override { record("up", sensorAndButton); }

    std::vector<std::string> calls;

private:
    void record(const char* what, const int* sensorAndButton)
    {
        calls.push_back(std::string(what) + " " + std::to_string(sensorAndButton[0]) + " " +
                        std::to_string(sensorAndButton[1]));
    }
};

class SensorTest : public quvtest::SimulatedRuntime
{
protected:
    void SetUp() override
    {
        quvtest::ensureInterpreter();
        SimulatedRuntime::SetUp();
        _lock = PyGILState_Ensure();
    }
    void TearDown() override
    {
        PyGILState_Release(_lock);
        SimulatedRuntime::TearDown();
    }

    static quvvr::TrackedDevicePose_t pose(bool valid, const float (&rotation)[3][3], float x, float y, float z)
    {
        quvvr::TrackedDevicePose_t made{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                made.deviceToAbsolute.m[r][c] = rotation[r][c];
        made.deviceToAbsolute.m[0][3] = x;
        made.deviceToAbsolute.m[1][3] = y;
        made.deviceToAbsolute.m[2][3] = z;
        made.poseIsValid = valid;
        return made;
    }

    static std::vector<float> position(quv::Linkable& sensor)
    {
        std::vector<float> xyz(3, -99.0f);
        EXPECT_TRUE(sensor.getPosition(xyz.data(), 0));
        return xyz;
    }
    static std::vector<float> orientation(quv::Linkable& sensor)
    {
        std::vector<float> xyzw(4, -99.0f);
        EXPECT_TRUE(sensor.getOrientation(xyzw.data(), 0));
        return xyzw;
    }

private:
    PyGILState_STATE _lock;
};

constexpr float kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// A quarter turn about y in the runtime's right-handed frame (x goes to −z).
constexpr float kQuarterTurnY[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};

TEST_F(SensorTest, PoseIsConvertedIntoTheEngineFrame)
{
    const float half = std::sqrt(0.5f);
    struct Case
    {
        const char* name;
        const float (*rotation)[3];
        std::vector<float> position, orientation;
    };
    const Case cases[] = {
        {"identity", kIdentity, {1, 2, -3}, {0, 0, 0, 1}},
        {"quarter turn about y", kQuarterTurnY, {1, 2, -3}, {0, -half, 0, half}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<ParvexHMD> hmd = new ParvexHMD(system, 0);
        float rotation[3][3];
        std::copy(&c.rotation[0][0], &c.rotation[0][0] + 9, &rotation[0][0]);
        hmd->setPose(pose(true, rotation, 1, 2, 3));
        const std::vector<float> where = position(*hmd), turned = orientation(*hmd);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(where[i], c.position[i], 1e-6);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(turned[i], c.orientation[i], 1e-6);
    }
}

TEST_F(SensorTest, InvalidPoseKeepsThePlaceButReplacesTheRecord)
{
    osg::ref_ptr<ParvexController> controller = new ParvexController(system, 3);
    EXPECT_EQ(position(*controller), std::vector<float>({0, 0, 0}));
    EXPECT_EQ(orientation(*controller), std::vector<float>({0, 0, 0, 1}));
    controller->setPose(pose(true, kIdentity, 1, 2, 3));
    const quvvr::TrackedDevicePose_t lost = pose(false, kQuarterTurnY, 7, 8, 9);
    controller->setPose(lost);
    EXPECT_EQ(position(*controller), std::vector<float>({1, 2, -3}));
    EXPECT_EQ(orientation(*controller), std::vector<float>({0, 0, 0, 1}));
    EXPECT_FALSE(controller->lastPose().poseIsValid);
    EXPECT_EQ(controller->lastPose().deviceToAbsolute.m[0][3], 7.0f);
    EXPECT_EQ(controller->lastPose().deviceToAbsolute.m[2][0], -1.0f);
}

TEST_F(SensorTest, LinkableIdentityAndNames)
{
    osg::ref_ptr<ParvexTracker> sensors[] = {new ParvexHMD(system, 0), new ParvexController(system, 1),
                                             new ParvexCamera(system, 2)};
    const char* names[] = {"Parvex HMD", "Parvex Controller", "Parvex Camera"};
    const int buttons[] = {0, 5, 0};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(sensors[i]->getName(), names[i]);
        EXPECT_EQ(sensors[i]->GetObjectType(), 13);
        EXPECT_EQ(sensors[i]->getLinkableType(), 3);
        EXPECT_EQ(sensors[i]->getSourceType(), 3);
        EXPECT_EQ(sensors[i]->getDestType(), 0);
        float scale[3];
        EXPECT_FALSE(sensors[i]->getScale(scale, 0));
        EXPECT_EQ(sensors[i]->getButtonCount(), buttons[i]);
    }
}

class ControllerTest : public SensorTest
{
protected:
    void SetUp() override
    {
        SensorTest::SetUp();
        controller = new ParvexController(system, 2);
        controller->SetID(7);
        controller->setCallback(&callback);
    }
    void TearDown() override
    {
        controller = nullptr;
        SensorTest::TearDown();
    }

    void press(unsigned long long pressed, unsigned long long touched = 0)
    {
        vrsim_set_controller_state(2, pressed, touched, nullptr);
        controller->update(quv::Event(13));
    }

    static constexpr unsigned long long kMenu = 1ull << 1, kGrip = 1ull << 2, kTrigger = 1ull << 33,
                                        kTrackpad = 1ull << 32;
    RecordingCallback callback;
    osg::ref_ptr<ParvexController> controller;
};

TEST_F(ControllerTest, ButtonChangesAreReportedInButtonOrder)
{
    press(kMenu | kTrigger);
    EXPECT_EQ(callback.calls, std::vector<std::string>({"down 7 0", "down 7 2"}));
    EXPECT_EQ(controller->getButtonMask(), 0b101);
    callback.calls.clear();
    press(kGrip | kTrackpad, 1ull << 32);
    EXPECT_EQ(callback.calls, std::vector<std::string>({"up 7 0", "down 7 1", "up 7 2", "down 7 3", "down 7 4"}));
    EXPECT_EQ(controller->getButtonMask(), 0b11010);
}

TEST_F(ControllerTest, FailedStateReadChangesNothing)
{
    press(kTrigger);
    callback.calls.clear();
    vrsim_fail_state_read(1);
    press(kMenu | kGrip);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(controller->getButtonMask(), 0b100);
}

TEST_F(ControllerTest, ButtonStateReadsTheMaskModulo32)
{
    press(kGrip | kTrigger);
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {34, 1}, {37, 0}, {33, 1}, {-1, 0}, {-30, 0},
                                         {std::numeric_limits<int>::min(), 0}};
    for (const auto& [button, state] : cases)
        EXPECT_EQ(controller->getButtonState(button), state) << "button " << button;
}

TEST_F(ControllerTest, TriggerAndTrackpadComeFromTheLastState)
{
    const float axes[10] = {0.25f, -0.5f, 0.75f, 0, 0, 0, 0, 0, 0, 0};
    vrsim_set_controller_state(2, 0, 0, axes);
    controller->update(quv::Event(13));
    quv::Data trigger = commandData(100), trackpad = commandData(101);
    controller->command(trigger);
    controller->command(trackpad);
    EXPECT_EQ(numbersOf(trigger), std::vector<double>({0.75}));
    EXPECT_EQ(numbersOf(trackpad), std::vector<double>({0.25, -0.5}));
}

TEST_F(ControllerTest, VibrationIsLimitedAndNeverNegative)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        float seconds;
        int microseconds; // 0: no pulse
    };
    const Case cases[] = {{0.002f, 2000}, {0.5f, 3900}, {infinity, 3900}, {1e30f, 3900}, {0.0f, 0},
                          {-1.0f, 0},     {nan, 0},     {-infinity, 0},   {1e-7f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        const int before = vrsim_get_haptic_count();
        quv::Data data = commandData(102, c.seconds);
        controller->command(data);
        EXPECT_FALSE(data.hasValue("PythonReturnValue"));
        if (c.microseconds == 0)
        {
            EXPECT_EQ(vrsim_get_haptic_count(), before);
            continue;
        }
        ASSERT_EQ(vrsim_get_haptic_count(), before + 1);
        int device = -1, axis = -1, microseconds = -1;
        vrsim_get_last_haptic(&device, &axis, &microseconds);
        EXPECT_EQ(device, 2);
        EXPECT_EQ(axis, 0);
        EXPECT_EQ(microseconds, c.microseconds);
    }
}

TEST_F(SensorTest, HmdCommandsAnswerTheRuntimesValues)
{
    osg::ref_ptr<ParvexHMD> hmd = new ParvexHMD(system, 0);
    vrsim_set_render_size(800, 600);
    vrsim_set_float_property(0, quvvr::Prop_UserIpdMeters_Float, 0.0625f);
    const float eyeToHead[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                    {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}};
    vrsim_set_eye_to_head(0, eyeToHead[0]);
    vrsim_set_eye_to_head(1, eyeToHead[1]);

    quv::Data size = commandData(100), ipd = commandData(103), ignored = commandData(104, 0.07f);
    hmd->command(size);
    hmd->command(ipd);
    hmd->command(ignored);
    EXPECT_EQ(numbersOf(size), std::vector<double>({800, 600}));
    EXPECT_EQ(numbersOf(ipd), std::vector<double>({0.0625}));
    EXPECT_FALSE(ignored.hasValue("PythonReturnValue"));

    // The simulator's projections hold 1 to 16 (left) and −1 to −16 (right), row by row.
    const std::pair<float, int> eyes[] = {{1, 0}, {3, 0}, {0, 0}, {-2, 0}, {2, 1}, {2.9f, 1}};
    for (const auto& [x, eye] : eyes)
    {
        SCOPED_TRACE(x);
        quv::Data projection = commandData(101, x), offset = commandData(102, x);
        hmd->command(projection);
        hmd->command(offset);
        std::vector<double> columns;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                columns.push_back((eye ? -1 : 1) * (row * 4 + column + 1));
        EXPECT_EQ(numbersOf(projection), columns);
        const float(&m)[12] = eyeToHead[eye];
        // m[r][c] is m[4 r + c]; the x translation stays 0.
        EXPECT_EQ(numbersOf(offset), std::vector<double>({m[0], m[4], -m[8], 0, m[1], m[5], -m[9], 0, -m[2], -m[6],
                                                          m[10], 0, 0, m[7], -m[11], 1}));
    }
}

TEST_F(SensorTest, HmdHiddenMeshAndModelsAreByteStrings)
{
    ParvexModelCache::instance().clear();
    osg::ref_ptr<ParvexHMD> hmd = new ParvexHMD(system, 0);
    quv::Data mesh = commandData(105), model = commandData(1);
    hmd->command(mesh);
    hmd->command(model);
    EXPECT_EQ(quvtest::resultType(mesh), "bytes");
    EXPECT_EQ(quvtest::resultType(model), "bytes");
    Py_XDECREF(quvtest::takeResult(mesh));
    Py_XDECREF(quvtest::takeResult(model));

    quv::Data missing = commandData(1);
    vrsim_set_string_property(0, quvvr::Prop_RenderModelName_String, "nothing");
    ::testing::internal::CaptureStderr();
    hmd->command(missing);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "**ERROR: Failed to load render model for Parvex tracker (nothing)\n");
    EXPECT_FALSE(missing.hasValue("PythonReturnValue"));
}

TEST_F(SensorTest, CameraFrustumFromTheTrackingProperties)
{
    osg::ref_ptr<ParvexCamera> camera = new ParvexCamera(system, 4);
    const std::pair<int, float> properties[] = {{4000, 45}, {4001, 30}, {4002, 60}, {4003, 20}, {4004, 0.5f}, {4005, 4}};
    for (const auto& [property, value] : properties)
        vrsim_set_float_property(4, property, value);
    quv::Data frustum = commandData(100);
    camera->command(frustum);
    const float toRadians = 3.1415927f / 180.0f;
    const std::vector<double> expected = {-std::tan(45 * toRadians) * 0.5f, std::tan(30 * toRadians) * 0.5f,
                                          -std::tan(20 * toRadians) * 0.5f, std::tan(60 * toRadians) * 0.5f, 0.5, 4};
    const std::vector<double> got = numbersOf(frustum);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6) << i;
}

// A system that announces a longer render model name than it then writes.
class ShortWritingSystem : public quvvr::IVRSystem
{
public:
    explicit ShortWritingSystem(quvvr::IVRSystem& real) : _real(real) {}
    bool IsTrackedDeviceConnected(std::uint32_t d) override { return _real.IsTrackedDeviceConnected(d); }
    quvvr::ETrackedDeviceClass GetTrackedDeviceClass(std::uint32_t d) override { return _real.GetTrackedDeviceClass(d); }
    void GetRecommendedRenderTargetSize(std::uint32_t* w, std::uint32_t* h) override
    {
        _real.GetRecommendedRenderTargetSize(w, h);
    }
    quvvr::HmdMatrix44_t GetProjectionMatrix(quvvr::EVREye e, float n, float f, int c) override
    {
        return _real.GetProjectionMatrix(e, n, f, c);
    }
    quvvr::HmdMatrix34_t GetEyeToHeadTransform(quvvr::EVREye e) override { return _real.GetEyeToHeadTransform(e); }
    float GetFloatTrackedDeviceProperty(std::uint32_t d, quvvr::ETrackedDeviceProperty p, int* e) override
    {
        return _real.GetFloatTrackedDeviceProperty(d, p, e);
    }
    std::uint32_t GetStringTrackedDeviceProperty(std::uint32_t, quvvr::ETrackedDeviceProperty, char* buffer,
                                                 std::uint32_t capacity, int*) override
    {
        if (!buffer)
            return 12;
        // Writes "box" and garbage after its NUL, claiming 8 characters.
        const char written[] = "box\0garbage";
        std::memcpy(buffer, written, std::min<std::uint32_t>(capacity, sizeof(written)));
        return 8;
    }
    bool GetControllerState(std::uint32_t d, quvvr::VRControllerState_t* s) override { return _real.GetControllerState(d, s); }
    void TriggerHapticPulse(std::uint32_t d, std::uint32_t a, unsigned short us) override { _real.TriggerHapticPulse(d, a, us); }
    void GetDeviceToAbsoluteTrackingPose(quvvr::ETrackingUniverseOrigin o, float s, quvvr::TrackedDevicePose_t* p,
                                         std::uint32_t n) override
    {
        _real.GetDeviceToAbsoluteTrackingPose(o, s, p, n);
    }
    quvvr::HiddenAreaMesh_t GetHiddenAreaMesh(quvvr::EVREye e) override { return _real.GetHiddenAreaMesh(e); }

private:
    quvvr::IVRSystem& _real;
};

TEST_F(SensorTest, RenderModelNameStopsAtWhatTheRuntimeWrote)
{
    ParvexModelCache::instance().clear();
    vrsim_remove_render_model("box");
    ShortWritingSystem shortWriting(*system);
    osg::ref_ptr<ParvexHMD> hmd = new ParvexHMD(&shortWriting, 0);
    quv::Data model = commandData(1);
    vrsim_clear_call_log();
    ::testing::internal::CaptureStderr();
    hmd->command(model);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(callLog(), "LoadRenderModel box\n");
}

} // namespace
