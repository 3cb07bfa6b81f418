// Binds the runtime calls of vr_calls.h to the library named by
// $QUV_OPENVR_RUNTIME at VR_Init and lets it go at VR_Shutdown.

#include "extensions/openvr/vr_calls.h"

#include <osg/ref_ptr>
#include <osgDB/DynamicLibrary>

#include <cstdlib>
#include <string>

namespace quvvr {
namespace {

constexpr const char* kDefaultRuntime = "libopenvr_api.so";

struct Runtime
{
    osg::ref_ptr<osgDB::DynamicLibrary> library;
    quvvr_init_fn init = nullptr;
    quvvr_shutdown_fn shutdown = nullptr;
    quvvr_get_generic_interface_fn genericInterface = nullptr;
    quvvr_error_text_fn errorText = nullptr;
    IVRSystem* system = nullptr;
    std::string notFoundText = "runtime library not found";
    std::string unknownText;
};

Runtime& runtime()
{
    static Runtime state;
    return state;
}

std::string runtimeName()
{
    const char* name = std::getenv("QUV_OPENVR_RUNTIME");
    return name && *name ? name : kDefaultRuntime;
}

template <typename Function>
bool bind(osgDB::DynamicLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.getProcAddress(name));
    return function != nullptr;
}

void unload(Runtime& state)
{
    state.init = nullptr;
    state.shutdown = nullptr;
    state.genericInterface = nullptr;
    state.errorText = nullptr;
    state.system = nullptr;
    state.library = nullptr;
}

// Loads and binds the library unless it is loaded; false (and the error text
// naming it) when the library or an entry point is missing.
bool load(Runtime& state)
{
    if (state.library)
        return true;
    const std::string name = runtimeName();
    state.notFoundText = "runtime library not found: " + name;
    osg::ref_ptr<osgDB::DynamicLibrary> library = osgDB::DynamicLibrary::loadLibrary(name);
    if (!library)
        return false;
    if (!bind(*library, "quvvr_init", state.init) || !bind(*library, "quvvr_shutdown", state.shutdown) ||
        !bind(*library, "quvvr_get_generic_interface", state.genericInterface) ||
        !bind(*library, "quvvr_error_text", state.errorText))
    {
        unload(state);
        return false;
    }
    state.library = library;
    return true;
}

} // namespace

IVRSystem* VR_Init(EVRInitError* error, EVRApplicationType type)
{
    Runtime& state = runtime();
    EVRInitError result = VRInitError_None;
    if (!load(state))
        result = VRInitError_Init_RuntimeNotFound;
    else if (!state.system)
    {
        int code = VRInitError_None;
        state.system = static_cast<IVRSystem*>(state.init(&code, type));
        result = static_cast<EVRInitError>(code);
        if (!state.system && result == VRInitError_None)
            result = VRInitError_Init_NotInitialized;
        // The library stays loaded so that the error's text can still be asked for.
        if (result != VRInitError_None)
            state.system = nullptr;
    }
    if (error)
        *error = result;
    return result == VRInitError_None ? state.system : nullptr;
}

void VR_Shutdown()
{
    Runtime& state = runtime();
    if (!state.library)
        return;
    if (state.system)
        state.shutdown();
    unload(state);
}

void* VR_GetGenericInterface(const char* version, EVRInitError* error)
{
    Runtime& state = runtime();
    int code = VRInitError_Init_NotInitialized;
    void* found = nullptr;
    if (state.system)
    {
        code = VRInitError_None;
        found = state.genericInterface(version, &code);
        if (!found && code == VRInitError_None)
            code = VRInitError_Init_InterfaceNotFound;
    }
    if (error)
        *error = static_cast<EVRInitError>(code);
    return code == VRInitError_None ? found : nullptr;
}

const char* VR_GetStringForHmdError(EVRInitError error)
{
    Runtime& state = runtime();
    if (error == VRInitError_Init_RuntimeNotFound)
        return state.notFoundText.c_str();
    if (state.errorText)
    {
        if (const char* text = state.errorText(error))
            return text;
    }
    state.unknownText = "error " + std::to_string(static_cast<int>(error));
    return state.unknownText.c_str();
}

IVRSystem* VRSystem()
{
    return runtime().system;
}

IVRRenderModels* VRRenderModels()
{
    return static_cast<IVRRenderModels*>(VR_GetGenericInterface(IVRRenderModels_Version, nullptr));
}

} // namespace quvvr
