#pragma once
// The GLX entry points beyond GLX 1.2 that the render surface and the visual
// chooser may use, with a bit per group that is set only when every entry
// point of the group was found. Extension strings and glXGetProcAddressARB
// need no current context, so no temporary window is ever made here.

#include "platform/gl/GLX.h"

class QuvGLXExtensions
{
public:
    // Feature bits.
    enum Feature : unsigned
    {
        Pbuffers = 0x1,            // GLX 1.3 pixel buffers (group 1)
        TextureFromPixmap = 0x2,   // GLX_EXT_texture_from_pixmap (group 2)
        FBConfigs = 0x4,           // GLX 1.3 frame-buffer configuration choice and queries (group 3)
        CreateContext = 0x8,       // GLX_ARB_create_context and _profile (group 4)
        MakeContextCurrent = 0x10, // GLX 1.3 separate draw and read drawables (group 5)
        GPUAffinity = 0x20,        // never set: GLX has no GPU affinity
        SwapGroup = 0x40,          // GLX_NV_swap_group (group 7)
    };

    // Loads from the shared X connection and its default screen; features 0
    // and every entry point null when there is no display.
    QuvGLXExtensions();
    // Loads from the given connection and screen; features 0 for a null connection.
    QuvGLXExtensions(quv::glx::Display* display, int screen);

    // The feature bits found.
    unsigned getFeatures() const { return _features; }
    // True when every bit of `feature` is set.
    bool has(unsigned feature) const { return (_features & feature) == feature; }

    // Group 1; null unless the server and client speak GLX 1.3.
    quv::glx::Drawable (*glXCreatePbuffer)(quv::glx::Display*, quv::glx::FBConfig, const int*) = nullptr;
    void (*glXDestroyPbuffer)(quv::glx::Display*, quv::glx::Drawable) = nullptr;
    void (*glXQueryDrawable)(quv::glx::Display*, quv::glx::Drawable, int, unsigned int*) = nullptr;
    // Group 2; null unless GLX_EXT_texture_from_pixmap is listed.
    void (*glXBindTexImageEXT)(quv::glx::Display*, quv::glx::Drawable, int, const int*) = nullptr;
    void (*glXReleaseTexImageEXT)(quv::glx::Display*, quv::glx::Drawable, int) = nullptr;
    // Group 3; null unless GLX 1.3. The visual comes back as an XVisualInfo* to release with XFree.
    quv::glx::FBConfig* (*glXChooseFBConfig)(quv::glx::Display*, int, const int*, int*) = nullptr;
    int (*glXGetFBConfigAttrib)(quv::glx::Display*, quv::glx::FBConfig, int, int*) = nullptr;
    void* (*glXGetVisualFromFBConfig)(quv::glx::Display*, quv::glx::FBConfig) = nullptr;
    // Group 4; null unless both GLX_ARB_create_context and GLX_ARB_create_context_profile are listed.
    quv::glx::CreateContextAttribsProc glXCreateContextAttribsARB = nullptr;
    // Group 5; null unless GLX 1.3.
    int (*glXMakeContextCurrent)(quv::glx::Display*, quv::glx::Drawable, quv::glx::Drawable,
                                 quv::glx::Context) = nullptr;
    // Group 7; null unless GLX_NV_swap_group is listed.
    int (*glXJoinSwapGroupNV)(quv::glx::Display*, quv::glx::Drawable, unsigned int) = nullptr;
    int (*glXBindSwapBarrierNV)(quv::glx::Display*, unsigned int, unsigned int) = nullptr;

private:
    void load(quv::glx::Display* display, int screen);
    void loadCoreGroups();
    void loadExtensionGroups(const char* extensions);

    unsigned _features = 0;
};
