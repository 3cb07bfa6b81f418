#pragma once
// Producer::VisualChooser: the frame-buffer requirements of the engine's one
// GL context, turned into a GLX frame-buffer configuration. When the whole
// request cannot be met, requirements are given up from the end of the list,
// one by one, so the engine starts with a lesser frame buffer rather than not
// at all: the extended draw-to-window record, then the sample count, sample
// buffers, stereo, stencil, alpha and accumulation sizes; OpenGL support,
// RGBA and the depth size last.
//
// Two ways to choose, both through the GLX seam (platform/gl/GLX.h):
//  - glXChooseFBConfig (GLX 1.3), taking the first answer; a driver that
//    rejects the swap method is asked once more without it before a
//    requirement is dropped;
//  - glXChooseVisual, each requirement checked on the answer with
//    glXGetConfig, when GLX 1.3 is missing or gave up every requirement.
//
// Kinds: 0 OpenGL support (X-renderable, RGBA, any caveat: Mesa marks the
// accumulation configurations slow), 1 colour buffer size, 2 nothing, 3 RGBA,
// 4 double buffer (with the OML swap method: copy when the option
// "quv.display.swap_copy" is non-zero, else exchange), 5 stereo, 6 auxiliary
// buffers, 7-10 red, green, blue, alpha size, 11 depth, 12 stencil, 13-16
// accumulation red, green, blue, alpha size, 17 samples, 18 sample buffers.
// An extended record carries a WGL attribute id; only WGL_DRAW_TO_WINDOW_ARB
// (0x2001) has a GLX meaning (a window-capable configuration), others are
// dropped.

#include "platform/gl/GLX.h"
#include "render/producer/Referenced.h"

#include <vector>

namespace Producer {

// The properties of the chosen configuration, read back from GLX.
struct PixelFormatDescriptor
{
    int fbconfigId = 0;         // GLX_FBCONFIG_ID
    unsigned long visualId = 0; // the X visual windows of it are made with
    bool drawToWindow = false;
    bool doubleBuffer = false;
    bool stereo = false;
    bool rgba = false;
    int colorBits = 0, redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
    int accumBits = 0, accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    int depthBits = 0, stencilBits = 0, auxBuffers = 0;
    int samples = 0, sampleBuffers = 0;
};

class VisualChooser : public Referenced
{
public:
    // One requirement, in the order added.
    struct Attribute
    {
        int kind = 0;
        bool hasValue = false;
        int value = 0;
        bool extended = false;
    };

    // WGL_DRAW_TO_WINDOW_ARB, the extended requirement the render surface adds.
    static constexpr int kDrawToWindow = 0x2001;

    // An empty list, no descriptor, index 0.
    VisualChooser();

    // Empties the list and forgets the choice, then requires OpenGL support.
    void clear();
    // clear, then RGBA and a depth size of 16, and double buffering when asked.
    void setSimpleConfiguration(bool doubleBuffer);
    // Appends a requirement (a kind already listed is listed again, and both
    // count) and forgets the choice.
    void addAttribute(int kind);
    void addAttribute(int kind, int value);
    // Appends a WGL attribute and forgets the choice.
    void addExtendedAttribute(int attribute, int value);
    void useStereo() { addAttribute(5); }
    void setAlphaSize(int bits) { addAttribute(10, bits); }
    void setDepthSize(int bits) { addAttribute(11, bits); }
    void setStencilSize(int bits) { addAttribute(12, bits); }
    void setAccumRedSize(int bits) { addAttribute(13, bits); }
    void setAccumGreenSize(int bits) { addAttribute(14, bits); }
    void setAccumBlueSize(int bits) { addAttribute(15, bits); }
    void setAccumAlphaSize(int bits) { addAttribute(16, bits); }

    // The chosen configuration's descriptor; once chosen, later calls return
    // it without asking GLX again. Null (and "** ERROR: Failed to choose an
    // OpenGL pixel format" on the standard error stream) when nothing is left
    // to give up, or for a null display.
    const PixelFormatDescriptor* choose(quv::glx::Display* display, int screen);
    // GLX_FBCONFIG_ID of the choice; 0 before one.
    int getPixelFormatIndex() const { return _pixelFormatIndex; }
    // The chosen configuration; null before one.
    quv::glx::FBConfig getFBConfig() const { return _config; }
    // The descriptor of the choice; null before one.
    const PixelFormatDescriptor* getDescriptor() const { return _hasDescriptor ? &_descriptor : nullptr; }
    // The requirements left (choosing gives up from the end).
    const std::vector<Attribute>& getAttributes() const { return _attributes; }

protected:
    ~VisualChooser() override;

private:
    bool chooseConfig(quv::glx::Display* display, int screen);
    bool chooseVisual(quv::glx::Display* display, int screen);
    bool takeConfig(quv::glx::Display* display, quv::glx::FBConfig config);
    void forget();

    std::vector<Attribute> _attributes;
    PixelFormatDescriptor _descriptor;
    bool _hasDescriptor = false;
    int _pixelFormatIndex = 0;
    quv::glx::FBConfig _config = nullptr;
};

} // namespace Producer
