#include "core/QuvGLXExtensions.h"

#include "core/GLXHelpers.h"

namespace {

template <typename Proc>
bool fetch(Proc& target, const char* name)
{
    target = reinterpret_cast<Proc>(quv::glx::functions().getProcAddress(name));
    return target != nullptr;
}

} // namespace

QuvGLXExtensions::QuvGLXExtensions()
{
    quv::glx::Display* display = quv::x11::display();
    load(display, quv::x11::defaultScreen(display));
}

QuvGLXExtensions::QuvGLXExtensions(quv::glx::Display* display, int screen)
{
    load(display, screen);
}

void QuvGLXExtensions::load(quv::glx::Display* display, int screen)
{
    if (!display)
        return;
    int major = 0, minor = 0;
    const quv::glx::Functions& glx = quv::glx::functions();
    if (glx.queryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 3)))
        loadCoreGroups();
    loadExtensionGroups(glx.queryExtensionsString(display, screen));
}

void QuvGLXExtensions::loadCoreGroups()
{
    // The loader hands out a stub for any name it is asked for, so a found
    // pointer proves nothing on its own: the version (here) or the extension
    // list (below) says whether the driver really offers it.
    if (fetch(glXCreatePbuffer, "glXCreatePbuffer") & fetch(glXDestroyPbuffer, "glXDestroyPbuffer") &
        fetch(glXQueryDrawable, "glXQueryDrawable"))
        _features |= Pbuffers;
    if (fetch(glXChooseFBConfig, "glXChooseFBConfig") & fetch(glXGetFBConfigAttrib, "glXGetFBConfigAttrib") &
        fetch(glXGetVisualFromFBConfig, "glXGetVisualFromFBConfig"))
        _features |= FBConfigs;
    if (fetch(glXMakeContextCurrent, "glXMakeContextCurrent"))
        _features |= MakeContextCurrent;
}

void QuvGLXExtensions::loadExtensionGroups(const char* extensions)
{
    if (quv::hasExtensionName(extensions, "GLX_EXT_texture_from_pixmap") &&
        (fetch(glXBindTexImageEXT, "glXBindTexImageEXT") & fetch(glXReleaseTexImageEXT, "glXReleaseTexImageEXT")))
        _features |= TextureFromPixmap;
    if (quv::hasExtensionName(extensions, "GLX_ARB_create_context") &&
        quv::hasExtensionName(extensions, "GLX_ARB_create_context_profile") &&
        fetch(glXCreateContextAttribsARB, "glXCreateContextAttribsARB"))
        _features |= CreateContext;
    if (quv::hasExtensionName(extensions, "GLX_NV_swap_group") &&
        (fetch(glXJoinSwapGroupNV, "glXJoinSwapGroupNV") & fetch(glXBindSwapBarrierNV, "glXBindSwapBarrierNV")))
        _features |= SwapGroup;
}
