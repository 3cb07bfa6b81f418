#include "platform/Thread.h"
#include "platform/gl/GLX.h"

#include <GL/glx.h>
#include <GL/glxext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <time.h>

#include <type_traits>

namespace quv {
namespace glx {

static_assert(std::is_same<Context, GLXContext>::value, "Context must be GLXContext");
static_assert(std::is_same<FBConfig, GLXFBConfig>::value, "FBConfig must be GLXFBConfig");
static_assert(std::is_same<Drawable, GLXDrawable>::value, "Drawable must be GLXDrawable");
static_assert(std::is_same<Display, ::Display>::value, "Display must be Xlib's Display");
static_assert(kDoubleBuffer == GLX_DOUBLEBUFFER && kRedSize == GLX_RED_SIZE &&
                  kGreenSize == GLX_GREEN_SIZE && kBlueSize == GLX_BLUE_SIZE &&
                  kAlphaSize == GLX_ALPHA_SIZE && kDepthSize == GLX_DEPTH_SIZE &&
                  kStencilSize == GLX_STENCIL_SIZE,
              "buffer size tokens");
static_assert(kWindowBit == GLX_WINDOW_BIT && kRGBABit == GLX_RGBA_BIT &&
                  kDrawableType == GLX_DRAWABLE_TYPE && kRenderType == GLX_RENDER_TYPE &&
                  kXRenderable == GLX_X_RENDERABLE && kRGBAType == GLX_RGBA_TYPE,
              "frame-buffer configuration tokens");
static_assert(kUseGL == GLX_USE_GL && kBufferSize == GLX_BUFFER_SIZE && kRGBA == GLX_RGBA &&
                  kStereo == GLX_STEREO && kAuxBuffers == GLX_AUX_BUFFERS &&
                  kAccumRedSize == GLX_ACCUM_RED_SIZE && kAccumGreenSize == GLX_ACCUM_GREEN_SIZE &&
                  kAccumBlueSize == GLX_ACCUM_BLUE_SIZE && kAccumAlphaSize == GLX_ACCUM_ALPHA_SIZE &&
                  kConfigCaveat == GLX_CONFIG_CAVEAT && kDontCare == static_cast<int>(GLX_DONT_CARE) &&
                  kVisualID == GLX_VISUAL_ID && kFBConfigID == GLX_FBCONFIG_ID &&
                  kSampleBuffers == GLX_SAMPLE_BUFFERS && kSamples == GLX_SAMPLES &&
                  kSwapMethodOML == GLX_SWAP_METHOD_OML && kSwapExchangeOML == GLX_SWAP_EXCHANGE_OML &&
                  kSwapCopyOML == GLX_SWAP_COPY_OML,
              "visual and frame-buffer configuration tokens");
static_assert(kContextProfileMask == GLX_CONTEXT_PROFILE_MASK_ARB &&
                  kContextCompatibilityProfileBit == GLX_CONTEXT_COMPATIBILITY_PROFILE_BIT_ARB &&
                  kSwapIntervalEXT == GLX_SWAP_INTERVAL_EXT,
              "extension tokens");

namespace {

bool realMakeCurrent(Display* display, Drawable drawable, Context context)
{
    return glXMakeCurrent(display, drawable, context) == True;
}

bool realQueryVersion(Display* display, int* major, int* minor)
{
    return glXQueryVersion(display, major, minor) == True;
}

ProcAddress realGetProcAddress(const char* name)
{
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

Context realCreateNewContext(Display* display, FBConfig config, int renderType, Context share, bool direct)
{
    return glXCreateNewContext(display, config, renderType, share, direct ? True : False);
}

void realFree(void* list)
{
    if (list)
        XFree(list);
}

void realSleep(int milliseconds) { quv::platform::sleepSeconds(milliseconds / 1000.0); }

unsigned long realChooseVisual(Display* display, int screen, int* attributes)
{
    XVisualInfo* visual = glXChooseVisual(display, screen, attributes);
    if (!visual)
        return 0;
    unsigned long id = visual->visualid;
    XFree(visual);
    return id;
}

int realGetConfig(Display* display, int screen, unsigned long visualId, int attribute, int* value)
{
    XVisualInfo pattern{};
    pattern.visualid = visualId;
    pattern.screen = screen;
    int count = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask | VisualScreenMask, &pattern, &count);
    if (!visual)
        return GLX_BAD_VISUAL;
    int result = glXGetConfig(display, visual, attribute, value);
    XFree(visual);
    return result;
}

const Functions kReal = {
    realMakeCurrent,
    glXGetCurrentContext,
    glXGetCurrentDisplay,
    glXGetCurrentDrawable,
    realQueryVersion,
    glXQueryExtensionsString,
    realGetProcAddress,
    glXChooseFBConfig,
    glXGetFBConfigAttrib,
    realCreateNewContext,
    glXDestroyContext,
    glXQueryDrawable,
    realFree,
    realSleep,
    realChooseVisual,
    realGetConfig,
    glXGetFBConfigs,
    glXSwapBuffers,
    glXQueryContext,
};

} // namespace

Functions& functions()
{
    static Functions table = kReal;
    return table;
}

const Functions& realFunctions()
{
    return kReal;
}

FunctionsOverride::FunctionsOverride() : _saved(functions())
{
}

FunctionsOverride::~FunctionsOverride()
{
    functions() = _saved;
}

Window createWindow(Display* display, FBConfig config, int x, int y, int width, int height)
{
    Window window;
    if (!display || !config)
        return window;
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (!visual)
        return window;
    ::Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes attributes{};
    attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    window.colormap = attributes.colormap;
    window.id = XCreateWindow(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                              visual->depth, InputOutput, visual->visual,
                              CWColormap | CWBorderPixel | CWEventMask, &attributes);
    XFree(visual);
    if (!window.id)
        destroyWindow(display, window);
    return window;
}

void destroyWindow(Display* display, Window& window)
{
    if (!display)
        return;
    if (window.id)
        XDestroyWindow(display, window.id);
    if (window.colormap)
        XFreeColormap(display, window.colormap);
    window = Window();
}

bool mapWindow(Display* display, Drawable window)
{
    if (!display || !window)
        return false;
    XMapWindow(display, window);
    // A window manager may take a while to let the window appear; a second
    // without it means it never will.
    for (int attempt = 0; attempt < 1000; ++attempt)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
            return true;
        realSleep(1);
    }
    return false;
}

} // namespace glx
} // namespace quv
