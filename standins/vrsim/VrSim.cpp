// A simulated headset runtime: the quvvr_* entry points the extension binds
// (extensions/openvr/vr_calls.h) over one process-wide state that the
// vrsim_* control calls (vrsim.h) set up and read back.

#include "standins/vrsim/vrsim.h"

#include "extensions/openvr/vr_calls.h"

#include <GL/gl.h>
#include <GL/glx.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace quvvr;

namespace {

constexpr int kDevices = static_cast<int>(k_unMaxTrackedDeviceCount);
constexpr const char* kDefaultModel = "vrsim_box";

struct Device
{
    int deviceClass = TrackedDeviceClass_Invalid;
    bool connected = false;
    bool poseValid = true;
    HmdMatrix34_t pose{};
    std::map<int, float> floats;
    std::map<int, std::string> strings;
    VRControllerState_t state{};
};

struct Model
{
    std::vector<RenderModel_Vertex_t> vertices;
    std::vector<std::uint16_t> indices;
    std::uint32_t triangleCount = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// A model handed out by LoadRenderModel: the record and the copy it points into.
struct LoadedModel
{
    RenderModel_t record{};
    Model data;
    std::string name;
};

struct Image
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

struct State
{
    std::array<Device, kDevices> devices;
    bool failStateRead = false;
    bool failCompositor = false;
    bool failInit = false;
    std::uint32_t renderWidth = 1512;
    std::uint32_t renderHeight = 1680;
    HmdMatrix44_t projection[2]{};
    HmdMatrix34_t eyeToHead[2]{};
    std::vector<HmdVector2_t> hiddenMesh[2];
    std::map<std::string, Model> models;
    int hapticCount = 0;
    int lastHaptic[3] = {-1, -1, 0};
    float predictionSeconds = -1.0f;
    std::string callLog;
    int submitCount[2] = {0, 0};
    Image submitted[2];
};

std::mutex stateMutex;

HmdMatrix34_t identity34()
{
    HmdMatrix34_t m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
    return m;
}

Model boxModel()
{
    Model box;
    for (int i = 0; i < 8; ++i)
    {
        const float x = (i & 1) ? 0.5f : -0.5f, y = (i & 2) ? 0.5f : -0.5f, z = (i & 4) ? 0.5f : -0.5f;
        const float n = 0.57735027f;
        box.vertices.push_back({{{x, y, z}}, {{x > 0 ? n : -n, y > 0 ? n : -n, z > 0 ? n : -n}},
                                {x > 0 ? 1.0f : 0.0f, y > 0 ? 1.0f : 0.0f}});
    }
    // Two triangles per face, wound outwards.
    const std::uint16_t faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& face : faces)
        box.indices.insert(box.indices.end(), {face[0], face[1], face[2], face[0], face[2], face[3]});
    box.triangleCount = 12;
    box.width = box.height = 2;
    for (int i = 0; i < 4; ++i)
        box.rgba.insert(box.rgba.end(), {32, 192, 64, 255});
    return box;
}

void resetState(State& state)
{
    state = State{};
    for (Device& device : state.devices)
    {
        device.pose = identity34();
        device.strings[Prop_RenderModelName_String] = kDefaultModel;
        device.floats = {{Prop_SecondsFromVsyncToPhotons_Float, 0.011f}, {Prop_DisplayFrequency_Float, 90.0f},
                         {Prop_UserIpdMeters_Float, 0.064f}, {Prop_FieldOfViewLeftDegrees_Float, 60.0f},
                         {Prop_FieldOfViewRightDegrees_Float, 60.0f}, {Prop_FieldOfViewTopDegrees_Float, 45.0f},
                         {Prop_FieldOfViewBottomDegrees_Float, 45.0f}, {Prop_TrackingRangeMinimumMeters_Float, 0.1f},
                         {Prop_TrackingRangeMaximumMeters_Float, 5.0f}};
    }
    for (int eye = 0; eye < 2; ++eye)
    {
        // Values that tell the eyes and every entry apart.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                state.projection[eye].m[r][c] = static_cast<float>((eye ? -1 : 1) * (r * 4 + c + 1));
        state.eyeToHead[eye] = identity34();
        state.eyeToHead[eye].m[0][3] = eye ? 0.032f : -0.032f;
        state.eyeToHead[eye].m[1][3] = 0.01f;
        state.eyeToHead[eye].m[2][3] = 0.02f;
        // Two triangles in the lower-left corner.
        state.hiddenMesh[eye] = {{{0, 0}}, {{0.1f, 0}}, {{0, 0.1f}}, {{0.1f, 0}}, {{0.1f, 0.1f}}, {{0, 0.1f}}};
    }
    state.models[kDefaultModel] = boxModel();
}

State& state()
{
    static State* shared = [] {
        auto* made = new State;
        resetState(*made);
        return made;
    }();
    return *shared;
}

void logCall(State& s, const std::string& call)
{
    s.callLog += call;
    s.callLog += '\n';
}

bool validIndex(int index)
{
    return index >= 0 && index < kDevices;
}

TrackedDevicePose_t poseOf(const Device& device)
{
    TrackedDevicePose_t pose{};
    pose.deviceToAbsolute = device.pose;
    pose.trackingResult = 200;
    pose.poseIsValid = device.poseValid;
    pose.deviceIsConnected = device.connected;
    return pose;
}

void fillPoses(State& s, TrackedDevicePose_t* poses, std::uint32_t count)
{
    if (!poses)
        return;
    for (std::uint32_t i = 0; i < count && i < k_unMaxTrackedDeviceCount; ++i)
        poses[i] = poseOf(s.devices[i]);
}

// The texture's level 0 in the current context, the 2D binding restored; empty without a context.
Image readTexture(unsigned name)
{
    Image image;
    if (!glXGetCurrentContext())
        return image;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &image.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &image.height);
    if (image.width > 0 && image.height > 0)
    {
        image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        GLint alignment = 4;
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    }
    else
        image = Image{};
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return image;
}

class SimSystem : public IVRSystem
{
public:
    bool IsTrackedDeviceConnected(std::uint32_t device) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        return device < k_unMaxTrackedDeviceCount && state().devices[device].connected;
    }
    ETrackedDeviceClass GetTrackedDeviceClass(std::uint32_t device) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        return device < k_unMaxTrackedDeviceCount ? static_cast<ETrackedDeviceClass>(state().devices[device].deviceClass)
                                                  : TrackedDeviceClass_Invalid;
    }
    void GetRecommendedRenderTargetSize(std::uint32_t* width, std::uint32_t* height) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (width)
            *width = state().renderWidth;
        if (height)
            *height = state().renderHeight;
    }
    HmdMatrix44_t GetProjectionMatrix(EVREye eye, float, float, int) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        return state().projection[eye == Eye_Right ? 1 : 0];
    }
    HmdMatrix34_t GetEyeToHeadTransform(EVREye eye) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        return state().eyeToHead[eye == Eye_Right ? 1 : 0];
    }
    float GetFloatTrackedDeviceProperty(std::uint32_t device, ETrackedDeviceProperty property, int* error) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        float value = 0.0f;
        bool found = false;
        if (device < k_unMaxTrackedDeviceCount)
        {
            const auto& floats = state().devices[device].floats;
            auto it = floats.find(property);
            found = it != floats.end();
            value = found ? it->second : 0.0f;
        }
        if (error)
            *error = found ? 0 : 1;
        return value;
    }
    std::uint32_t GetStringTrackedDeviceProperty(std::uint32_t device, ETrackedDeviceProperty property, char* buffer,
                                                 std::uint32_t capacity, int* error) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (device >= k_unMaxTrackedDeviceCount)
            return 0;
        const auto& strings = state().devices[device].strings;
        auto it = strings.find(property);
        if (error)
            *error = it == strings.end() ? 1 : 0;
        if (it == strings.end())
            return 0;
        const auto length = static_cast<std::uint32_t>(it->second.size() + 1);
        if (buffer && capacity >= length)
            std::memcpy(buffer, it->second.c_str(), length);
        return length;
    }
    bool GetControllerState(std::uint32_t device, VRControllerState_t* controllerState) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        if (state().failStateRead || device >= k_unMaxTrackedDeviceCount || !controllerState)
            return false;
        *controllerState = state().devices[device].state;
        return true;
    }
    void TriggerHapticPulse(std::uint32_t device, std::uint32_t axis, unsigned short microseconds) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        State& s = state();
        ++s.hapticCount;
        s.lastHaptic[0] = static_cast<int>(device);
        s.lastHaptic[1] = static_cast<int>(axis);
        s.lastHaptic[2] = microseconds;
    }
    void GetDeviceToAbsoluteTrackingPose(ETrackingUniverseOrigin, float predictedSeconds, TrackedDevicePose_t* poses,
                                         std::uint32_t count) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        State& s = state();
        logCall(s, "GetDeviceToAbsoluteTrackingPose");
        s.predictionSeconds = predictedSeconds;
        fillPoses(s, poses, count);
    }
    HiddenAreaMesh_t GetHiddenAreaMesh(EVREye eye) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        const auto& mesh = state().hiddenMesh[eye == Eye_Right ? 1 : 0];
        return {mesh.empty() ? nullptr : mesh.data(), static_cast<std::uint32_t>(mesh.size() / 3)};
    }
};

class SimCompositor : public IVRCompositor
{
public:
    int Submit(EVREye eye, const Texture_t* texture, const VRTextureBounds_t*, int) override
    {
        const int slot = eye == Eye_Right ? 1 : 0;
        Image image;
        if (texture && texture->type == TextureType_OpenGL)
            image = readTexture(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(texture->handle)));
        std::lock_guard<std::mutex> lock(stateMutex);
        State& s = state();
        logCall(s, "Submit " + std::to_string(slot));
        ++s.submitCount[slot];
        if (!image.rgba.empty())
            s.submitted[slot] = std::move(image);
        return 0;
    }
    int WaitGetPoses(TrackedDevicePose_t* renderPoses, std::uint32_t renderCount, TrackedDevicePose_t* gamePoses,
                     std::uint32_t gameCount) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        State& s = state();
        logCall(s, "WaitGetPoses");
        fillPoses(s, renderPoses, renderCount);
        fillPoses(s, gamePoses, gameCount);
        return 0;
    }
};

class SimRenderModels : public IVRRenderModels
{
public:
    bool LoadRenderModel(const char* name, RenderModel_t** model) override
    {
        std::lock_guard<std::mutex> lock(stateMutex);
        State& s = state();
        const std::string key = name ? name : "";
        logCall(s, "LoadRenderModel " + key);
        auto it = s.models.find(key);
        if (it == s.models.end() || !model)
            return false;
        auto* loaded = new LoadedModel;
        loaded->name = key;
        loaded->data = it->second;
        const Model& data = loaded->data;
        loaded->record = {data.vertices.data(), static_cast<std::uint32_t>(data.vertices.size()),
                          data.indices.data(), data.triangleCount, data.width, data.height,
                          data.rgba.empty() ? nullptr : data.rgba.data()};
        *model = &loaded->record;
        return true;
    }
    void FreeRenderModel(RenderModel_t* model) override
    {
        if (!model)
            return;
        // The record is the first member of the model it was handed out from.
        auto* loaded = reinterpret_cast<LoadedModel*>(model);
        {
            std::lock_guard<std::mutex> lock(stateMutex);
            logCall(state(), "FreeRenderModel " + loaded->name);
        }
        delete loaded;
    }
};

SimSystem simSystem;
SimCompositor simCompositor;
SimRenderModels simRenderModels;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void* quvvr_init(int* error, int)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    State& s = state();
    logCall(s, "Init");
    if (s.failInit)
    {
        if (error)
            *error = 108;
        return nullptr;
    }
    if (error)
        *error = 0;
    return static_cast<IVRSystem*>(&simSystem);
}

__attribute__((visibility("default"))) void quvvr_shutdown()
{
    std::lock_guard<std::mutex> lock(stateMutex);
    logCall(state(), "Shutdown");
}

__attribute__((visibility("default"))) void* quvvr_get_generic_interface(const char* version, int* error)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    State& s = state();
    const std::string asked = version ? version : "";
    int code = 0;
    void* found = nullptr;
    if (asked == IVRCompositor_Version)
    {
        logCall(s, "GetCompositor");
        if (s.failCompositor)
            code = VRInitError_Compositor_Failed;
        else
            found = static_cast<IVRCompositor*>(&simCompositor);
    }
    else if (asked == IVRRenderModels_Version)
        found = static_cast<IVRRenderModels*>(&simRenderModels);
    else
        code = VRInitError_Init_InterfaceNotFound;
    if (error)
        *error = code;
    return found;
}

__attribute__((visibility("default"))) const char* quvvr_error_text(int error)
{
    switch (error)
    {
    case 0:
        return "no error";
    case 105:
        return "interface not found";
    case 108:
        return "no head-mounted display found";
    case 400:
        return "compositor unavailable";
    default:
        return nullptr;
    }
}

void vrsim_reset(void)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    resetState(state());
}

void vrsim_set_device(int index, int device_class, int connected)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!validIndex(index))
        return;
    state().devices[index].deviceClass = device_class;
    state().devices[index].connected = connected != 0;
}

void vrsim_set_pose(int index, int valid, const float* matrix12)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!validIndex(index))
        return;
    Device& device = state().devices[index];
    device.poseValid = valid != 0;
    if (matrix12)
        std::memcpy(device.pose.m, matrix12, sizeof(device.pose.m));
}

void vrsim_set_float_property(int index, int property, float value)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (validIndex(index))
        state().devices[index].floats[property] = value;
}

void vrsim_set_string_property(int index, int property, const char* value)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!validIndex(index))
        return;
    if (value)
        state().devices[index].strings[property] = value;
    else
        state().devices[index].strings.erase(property);
}

void vrsim_set_controller_state(int index, unsigned long long pressed, unsigned long long touched, const float* axes10)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (!validIndex(index))
        return;
    VRControllerState_t& controller = state().devices[index].state;
    ++controller.packetNumber;
    controller.buttonPressed = pressed;
    controller.buttonTouched = touched;
    for (int i = 0; axes10 && i < 5; ++i)
        controller.axis[i] = {axes10[2 * i], axes10[2 * i + 1]};
}

void vrsim_fail_state_read(int fail)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().failStateRead = fail != 0;
}

void vrsim_fail_compositor(int fail)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().failCompositor = fail != 0;
}

void vrsim_fail_init(int fail)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().failInit = fail != 0;
}

void vrsim_set_render_size(unsigned width, unsigned height)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().renderWidth = width;
    state().renderHeight = height;
}

void vrsim_set_projection(int eye, const float* matrix16)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if ((eye == 0 || eye == 1) && matrix16)
        std::memcpy(state().projection[eye].m, matrix16, sizeof(state().projection[eye].m));
}

void vrsim_set_eye_to_head(int eye, const float* matrix12)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if ((eye == 0 || eye == 1) && matrix12)
        std::memcpy(state().eyeToHead[eye].m, matrix12, sizeof(state().eyeToHead[eye].m));
}

void vrsim_set_hidden_mesh(int eye, const float* xy, int triangle_count)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (eye != 0 && eye != 1)
        return;
    auto& mesh = state().hiddenMesh[eye];
    mesh.clear();
    for (int i = 0; xy && i < triangle_count * 3; ++i)
        mesh.push_back({{xy[2 * i], xy[2 * i + 1]}});
}

void vrsim_add_render_model(const char* name, const float* vertices8, int vertex_count, const unsigned short* indices,
                            int triangle_count, int texture_width, int texture_height, const unsigned char* rgba)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    Model model;
    for (int i = 0; vertices8 && i < vertex_count; ++i)
    {
        const float* v = vertices8 + 8 * i;
        model.vertices.push_back({{{v[0], v[1], v[2]}}, {{v[3], v[4], v[5]}}, {v[6], v[7]}});
    }
    if (indices && triangle_count > 0)
        model.indices.assign(indices, indices + 3 * triangle_count);
    model.triangleCount = triangle_count > 0 ? static_cast<std::uint32_t>(triangle_count) : 0;
    if (rgba && texture_width > 0 && texture_height > 0)
    {
        model.width = static_cast<std::uint16_t>(texture_width);
        model.height = static_cast<std::uint16_t>(texture_height);
        model.rgba.assign(rgba, rgba + static_cast<std::size_t>(texture_width) * texture_height * 4);
    }
    state().models[name ? name : ""] = std::move(model);
}

void vrsim_remove_render_model(const char* name)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().models.erase(name ? name : "");
}

int vrsim_get_haptic_count(void)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return state().hapticCount;
}

void vrsim_get_last_haptic(int* device, int* axis, int* microseconds)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    const int* last = state().lastHaptic;
    if (device)
        *device = last[0];
    if (axis)
        *axis = last[1];
    if (microseconds)
        *microseconds = last[2];
}

float vrsim_get_prediction_seconds(void)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return state().predictionSeconds;
}

int vrsim_get_call_log(char* text, int capacity)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    const std::string& log = state().callLog;
    if (text && capacity > 0)
    {
        const std::size_t count = std::min(log.size(), static_cast<std::size_t>(capacity - 1));
        std::memcpy(text, log.data(), count);
        text[count] = '\0';
    }
    return static_cast<int>(log.size());
}

void vrsim_clear_call_log(void)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    state().callLog.clear();
}

void vrsim_note(const char* text)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    logCall(state(), text ? text : "");
}

int vrsim_get_submit_count(int eye)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    return eye == 0 || eye == 1 ? state().submitCount[eye] : 0;
}

int vrsim_get_submitted_image(int eye, unsigned char* rgba, int capacity, int* width, int* height)
{
    std::lock_guard<std::mutex> lock(stateMutex);
    if (eye != 0 && eye != 1)
        return -1;
    const Image& image = state().submitted[eye];
    const int size = static_cast<int>(image.rgba.size());
    if (size == 0 || !rgba || capacity < size)
        return -1;
    std::memcpy(rgba, image.rgba.data(), image.rgba.size());
    if (width)
        *width = image.width;
    if (height)
        *height = image.height;
    return size;
}

} // extern "C"
