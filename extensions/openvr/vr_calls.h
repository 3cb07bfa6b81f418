#pragma once
// The head-mounted-display runtime as the extension calls it: our own
// declarations of the few calls, records and interfaces it uses. The calls are
// bound at run time (VrRuntimeLoader.cpp) from the library named by
// $QUV_OPENVR_RUNTIME, whose C entry points (quvvr_*) hand out objects that
// implement the interfaces below. Both sides are built from this header, so
// the layout is ours; no other client library is meant to bind to it.

#include <cstdint>

namespace quvvr {

// Init and interface errors; 0 is success.
enum EVRInitError : int
{
    VRInitError_None = 0,
    // The runtime library or one of its entry points is missing.
    VRInitError_Init_RuntimeNotFound = 100,
    // The runtime is loaded but cannot serve the call.
    VRInitError_Init_NotInitialized = 101,
    // The runtime does not know the interface version asked for.
    VRInitError_Init_InterfaceNotFound = 105,
    // The compositor refused to start.
    VRInitError_Compositor_Failed = 400,
};

enum EVRApplicationType : int
{
    VRApplication_Scene = 1,
};

constexpr std::uint32_t k_unMaxTrackedDeviceCount = 16;
constexpr const char* IVRCompositor_Version = "IVRCompositor_008";
constexpr const char* IVRRenderModels_Version = "IVRRenderModels_006";

enum ETrackedDeviceClass : int
{
    TrackedDeviceClass_Invalid = 0,
    TrackedDeviceClass_HMD = 1,
    TrackedDeviceClass_Controller = 2,
    TrackedDeviceClass_GenericTracker = 3,
    TrackedDeviceClass_TrackingReference = 4,
};

enum ETrackedDeviceProperty : int
{
    Prop_RenderModelName_String = 1003,
    Prop_SecondsFromVsyncToPhotons_Float = 2001,
    Prop_DisplayFrequency_Float = 2002,
    Prop_UserIpdMeters_Float = 2003,
    Prop_FieldOfViewLeftDegrees_Float = 4000,
    Prop_FieldOfViewRightDegrees_Float = 4001,
    Prop_FieldOfViewTopDegrees_Float = 4002,
    Prop_FieldOfViewBottomDegrees_Float = 4003,
    Prop_TrackingRangeMinimumMeters_Float = 4004,
    Prop_TrackingRangeMaximumMeters_Float = 4005,
};

enum EVREye : int
{
    Eye_Left = 0,
    Eye_Right = 1,
};

enum ETextureType : int
{
    TextureType_OpenGL = 1,
};

enum ETrackingUniverseOrigin : int
{
    TrackingUniverseStanding = 1,
};

// m[row][column]: rotation in columns 0 to 2, translation in column 3.
struct HmdMatrix34_t
{
    float m[3][4];
};

struct HmdMatrix44_t
{
    float m[4][4];
};

struct HmdVector2_t
{
    float v[2];
};

struct HmdVector3_t
{
    float v[3];
};

struct TrackedDevicePose_t
{
    HmdMatrix34_t deviceToAbsolute;
    HmdVector3_t velocity;
    HmdVector3_t angularVelocity;
    int trackingResult;
    bool poseIsValid;
    bool deviceIsConnected;
};

struct VRControllerAxis_t
{
    float x;
    float y;
};

struct VRControllerState_t
{
    std::uint32_t packetNumber;
    std::uint64_t buttonPressed; // bit b set while button b is pressed
    std::uint64_t buttonTouched;
    VRControllerAxis_t axis[5];
};

// Triangles of 2D points in the eye's normalised viewport, three per triangle.
struct HiddenAreaMesh_t
{
    const HmdVector2_t* vertices;
    std::uint32_t triangleCount;
};

struct RenderModel_Vertex_t
{
    HmdVector3_t position;
    HmdVector3_t normal;
    float textureCoord[2];
};

// Owned by the runtime until FreeRenderModel.
struct RenderModel_t
{
    const RenderModel_Vertex_t* vertices;
    std::uint32_t vertexCount;
    const std::uint16_t* indices; // three per triangle
    std::uint32_t triangleCount;
    std::uint16_t textureWidth;
    std::uint16_t textureHeight;
    const std::uint8_t* textureRGBA; // width × height × 4 bytes; null without texture
};

// A texture handed to the compositor: for OpenGL, the texture name in `handle`.
struct Texture_t
{
    void* handle;
    ETextureType type;
    int colorSpace;
};

struct VRTextureBounds_t
{
    float uMin, vMin, uMax, vMax;
};

class IVRSystem
{
public:
    virtual bool IsTrackedDeviceConnected(std::uint32_t device) = 0;
    virtual ETrackedDeviceClass GetTrackedDeviceClass(std::uint32_t device) = 0;
    virtual void GetRecommendedRenderTargetSize(std::uint32_t* width, std::uint32_t* height) = 0;
    // graphicsConvention 1 is OpenGL's clip space.
    virtual HmdMatrix44_t GetProjectionMatrix(EVREye eye, float nearZ, float farZ, int graphicsConvention) = 0;
    virtual HmdMatrix34_t GetEyeToHeadTransform(EVREye eye) = 0;
    // error may be null; 0 for a property the device lacks.
    virtual float GetFloatTrackedDeviceProperty(std::uint32_t device, ETrackedDeviceProperty property, int* error) = 0;
    // The text's length with its NUL, written when it fits `capacity`; 0 for a missing property.
    virtual std::uint32_t GetStringTrackedDeviceProperty(std::uint32_t device, ETrackedDeviceProperty property,
                                                         char* buffer, std::uint32_t capacity, int* error) = 0;
    // False when the state cannot be read; the record is then unspecified.
    virtual bool GetControllerState(std::uint32_t device, VRControllerState_t* state) = 0;
    virtual void TriggerHapticPulse(std::uint32_t device, std::uint32_t axis, unsigned short microseconds) = 0;
    virtual void GetDeviceToAbsoluteTrackingPose(ETrackingUniverseOrigin origin, float predictedSeconds,
                                                 TrackedDevicePose_t* poses, std::uint32_t count) = 0;
    virtual HiddenAreaMesh_t GetHiddenAreaMesh(EVREye eye) = 0;

protected:
    ~IVRSystem() = default;
};

class IVRCompositor
{
public:
    // 0 when the texture was taken.
    virtual int Submit(EVREye eye, const Texture_t* texture, const VRTextureBounds_t* bounds, int flags) = 0;
    // 0 when the poses were written.
    virtual int WaitGetPoses(TrackedDevicePose_t* renderPoses, std::uint32_t renderCount,
                             TrackedDevicePose_t* gamePoses, std::uint32_t gameCount) = 0;

protected:
    ~IVRCompositor() = default;
};

class IVRRenderModels
{
public:
    // False when the runtime has no model of that name; *model is then untouched.
    virtual bool LoadRenderModel(const char* name, RenderModel_t** model) = 0;
    virtual void FreeRenderModel(RenderModel_t* model) = 0;

protected:
    ~IVRRenderModels() = default;
};

// Loads the runtime and starts it; null with *error set when that fails
// (100 when the library or an entry point is missing).
IVRSystem* VR_Init(EVRInitError* error, EVRApplicationType type);
// Stops the runtime and unloads its library; nothing when it is not loaded.
void VR_Shutdown();
// The interface of that version; null with *error set when there is none.
void* VR_GetGenericInterface(const char* version, EVRInitError* error);
// The text of an error code (never null).
const char* VR_GetStringForHmdError(EVRInitError error);
// The system interface of the running runtime, or null.
IVRSystem* VRSystem();
// The render-model interface of the running runtime, or null.
IVRRenderModels* VRRenderModels();

} // namespace quvvr

// The runtime library's entry points, bound by name. Each returns what the
// call of the same role above returns; errors are written through `error`.
extern "C" {
using quvvr_init_fn = void* (*)(int* error, int applicationType);
using quvvr_shutdown_fn = void (*)();
using quvvr_get_generic_interface_fn = void* (*)(const char* version, int* error);
using quvvr_error_text_fn = const char* (*)(int error);
}
