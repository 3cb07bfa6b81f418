#pragma once
// GLX as the engine sees it, without GLX or Xlib headers: handle types that
// are GLX's own types under other names, the tokens the engine passes, and a
// table of the entry points the helpers call. The table starts with the real
// calls; tests put fakes in their place (and restore it with
// `FunctionsOverride`) to reach failure paths no driver shows. Entries are
// only ever added, so code written against the table keeps compiling.

#include "platform/x11/X11Display.h"

struct __GLXcontextRec;
struct __GLXFBConfigRec;

namespace quv {
namespace glx {

using Display = x11::Display;
using Context = ::__GLXcontextRec*;    // GLXContext
using FBConfig = ::__GLXFBConfigRec*;  // GLXFBConfig
using Drawable = unsigned long;        // an X id: a window, pixmap or pbuffer (0 is none)
using ProcAddress = void (*)();        // an entry point as glXGetProcAddressARB returns it

// GLX tokens the engine uses.
constexpr int kNone = 0;
constexpr int kDoubleBuffer = 5;
constexpr int kRedSize = 8;
constexpr int kGreenSize = 9;
constexpr int kBlueSize = 10;
constexpr int kAlphaSize = 11;
constexpr int kDepthSize = 12;
constexpr int kStencilSize = 13;
constexpr int kWindowBit = 0x1;
constexpr int kRGBABit = 0x1;
constexpr int kDrawableType = 0x8010;
constexpr int kRenderType = 0x8011;
constexpr int kXRenderable = 0x8012;
constexpr int kRGBAType = 0x8014;
constexpr int kContextProfileMask = 0x9126;        // GLX_CONTEXT_PROFILE_MASK_ARB
constexpr int kContextCompatibilityProfileBit = 0x2;
constexpr int kSwapIntervalEXT = 0x20F1;           // GLX_SWAP_INTERVAL_EXT
constexpr int kTrue = 1;
constexpr int kUseGL = 1;                          // GLX_USE_GL
constexpr int kBufferSize = 2;
constexpr int kRGBA = 4;                           // GLX_RGBA (a visual attribute without value)
constexpr int kStereo = 6;
constexpr int kAuxBuffers = 7;
constexpr int kAccumRedSize = 14;
constexpr int kAccumGreenSize = 15;
constexpr int kAccumBlueSize = 16;
constexpr int kAccumAlphaSize = 17;
constexpr int kConfigCaveat = 0x20;
constexpr int kDontCare = -1;                      // GLX_DONT_CARE (0xFFFFFFFF)
constexpr int kVisualID = 0x800B;
constexpr int kFBConfigID = 0x8013;
constexpr int kSampleBuffers = 100000;
constexpr int kSamples = 100001;
constexpr int kSwapMethodOML = 0x8060;
constexpr int kSwapExchangeOML = 0x8061;
constexpr int kSwapCopyOML = 0x8062;

// Signatures of extension entry points fetched through `getProcAddress`.
using CreateContextAttribsProc = Context (*)(Display*, FBConfig, Context share, int direct, const int* attributes);
using SwapIntervalEXTProc = void (*)(Display*, Drawable, int interval);
using SwapIntervalMESAProc = int (*)(unsigned int interval);

// The calls the GLX helpers make. Each entry mirrors the GLX function of the
// same name, with Bool results as bool.
struct Functions
{
    bool (*makeCurrent)(Display*, Drawable, Context);
    Context (*getCurrentContext)();
    Display* (*getCurrentDisplay)();
    Drawable (*getCurrentDrawable)();
    bool (*queryVersion)(Display*, int* major, int* minor);
    const char* (*queryExtensionsString)(Display*, int screen);
    ProcAddress (*getProcAddress)(const char* name);
    // Returns a list to be released with `freeList`; null when none matches.
    FBConfig* (*chooseFBConfig)(Display*, int screen, const int* attributes, int* count);
    int (*getFBConfigAttrib)(Display*, FBConfig, int attribute, int* value);
    Context (*createNewContext)(Display*, FBConfig, int renderType, Context share, bool direct);
    void (*destroyContext)(Display*, Context);
    void (*queryDrawable)(Display*, Drawable, int attribute, unsigned int* value);
    void (*freeList)(void* list);
    // Pauses the calling thread; the retry loops wait through this.
    void (*sleepMilliseconds)(int milliseconds);
    // glXChooseVisual, answering the chosen visual's id; 0 when none matches.
    // The list is GLX 1.2's: attributes without value stand alone.
    unsigned long (*chooseVisual)(Display*, int screen, int* attributes);
    // glXGetConfig on the visual of that id; 0 when the value was read, else
    // GLX's error code (also for an id the screen does not have).
    int (*getConfig)(Display*, int screen, unsigned long visualId, int attribute, int* value);
    // glXGetFBConfigs; a list to be released with `freeList`, null when none.
    FBConfig* (*getFBConfigs)(Display*, int screen, int* count);
    // glXSwapBuffers.
    void (*swapBuffers)(Display*, Drawable);
    // glXQueryContext; 0 when the value was read, else GLX's error code.
    int (*queryContext)(Display*, Context, int attribute, int* value);
};

// The table in use (the real calls unless a test replaced entries).
Functions& functions();

// The real calls.
const Functions& realFunctions();

// Restores the table as it was at construction when it goes out of scope.
class FunctionsOverride
{
public:
    FunctionsOverride();
    ~FunctionsOverride();
    FunctionsOverride(const FunctionsOverride&) = delete;
    FunctionsOverride& operator=(const FunctionsOverride&) = delete;

private:
    Functions _saved;
};

// An X window for a GLX frame-buffer configuration, with the colour map it needs.
struct Window
{
    Drawable id = 0;
    unsigned long colormap = 0;
};

// Creates an unmapped window of the configuration's visual at (x, y); id 0
// when the configuration has no visual or the server refuses.
Window createWindow(Display* display, FBConfig config, int x, int y, int width, int height);

// Destroys the window and its colour map and clears both ids; nothing for id 0.
void destroyWindow(Display* display, Window& window);

// Maps the window and waits, a bounded while, until the server shows it;
// false when it is still not viewable.
bool mapWindow(Display* display, Drawable window);

} // namespace glx
} // namespace quv
