#include "render/producer/VisualChooser.h"

#include "core/GLXHelpers.h"
#include "core/QuvGLXExtensions.h"
#include "core/QuvGlobalState.h"

#include <cstdio>

namespace Producer {

namespace glx = quv::glx;

namespace {

const int kSizeAttributes[] = {
    glx::kRedSize,       glx::kGreenSize,      glx::kBlueSize,      glx::kAlphaSize,      glx::kDepthSize,
    glx::kStencilSize,   glx::kAccumRedSize,   glx::kAccumGreenSize, glx::kAccumBlueSize, glx::kAccumAlphaSize,
};

// The GLX size attribute of kinds 7 to 16; 0 for other kinds.
int sizeAttribute(int kind) { return kind >= 7 && kind <= 16 ? kSizeAttributes[kind - 7] : 0; }

int swapMethod()
{
    QuvOptions* options = QuvGlobalState::get().options.get();
    bool copy = options && options->getInt("quv.display.swap_copy", 0) != 0;
    return copy ? glx::kSwapCopyOML : glx::kSwapExchangeOML;
}

bool swapMethodListed(glx::Display* display, int screen)
{
    return quv::hasExtensionName(glx::functions().queryExtensionsString(display, screen), "GLX_OML_swap_method");
}

// The glXChooseFBConfig pairs of the requirements, 0-terminated.
std::vector<int> configList(const std::vector<VisualChooser::Attribute>& attributes, bool swapPair)
{
    std::vector<int> list;
    auto pair = [&list](int name, int value) {
        list.push_back(name);
        list.push_back(value);
    };
    for (const VisualChooser::Attribute& a : attributes)
    {
        if (a.extended)
        {
            if (a.kind == VisualChooser::kDrawToWindow)
                pair(glx::kDrawableType, glx::kWindowBit);
            continue;
        }
        switch (a.kind)
        {
        case 0:
            pair(glx::kXRenderable, glx::kTrue);
            pair(glx::kRenderType, glx::kRGBABit);
            pair(glx::kConfigCaveat, glx::kDontCare);
            break;
        case 1: pair(glx::kBufferSize, a.value); break;
        case 3: pair(glx::kRenderType, glx::kRGBABit); break;
        case 4:
            pair(glx::kDoubleBuffer, glx::kTrue);
            if (swapPair)
                pair(glx::kSwapMethodOML, swapMethod());
            break;
        case 5: pair(glx::kStereo, glx::kTrue); break;
        case 6: pair(glx::kAuxBuffers, a.value); break;
        case 17: pair(glx::kSamples, a.value); break;
        case 18: pair(glx::kSampleBuffers, a.value); break;
        default:
            if (int size = sizeAttribute(a.kind))
                pair(size, a.value);
            break;
        }
    }
    list.push_back(glx::kNone);
    return list;
}

// The glXChooseVisual list of the requirements: GLX 1.2's, with booleans
// standing alone; always RGBA, as the descriptor of the fallback is.
std::vector<int> visualList(const std::vector<VisualChooser::Attribute>& attributes, bool swapPair)
{
    std::vector<int> list{glx::kRGBA};
    for (const VisualChooser::Attribute& a : attributes)
    {
        if (a.extended)
            continue;
        switch (a.kind)
        {
        case 0: list.push_back(glx::kUseGL); break;
        case 1: list.insert(list.end(), {glx::kBufferSize, a.value}); break;
        case 4:
            list.push_back(glx::kDoubleBuffer);
            if (swapPair)
                list.insert(list.end(), {glx::kSwapMethodOML, swapMethod()});
            break;
        case 5: list.push_back(glx::kStereo); break;
        case 6: list.insert(list.end(), {glx::kAuxBuffers, a.value}); break;
        default:
            if (int size = sizeAttribute(a.kind))
                list.insert(list.end(), {size, a.value});
            break;
        }
    }
    list.push_back(glx::kNone);
    return list;
}

// Drops the swap-method pair of a glXChooseFBConfig list; false when it had none.
bool dropSwapPair(std::vector<int>& list)
{
    for (std::size_t i = 0; i + 1 < list.size(); i += 2)
        if (list[i] == glx::kSwapMethodOML)
        {
            list.erase(list.begin() + static_cast<long>(i), list.begin() + static_cast<long>(i) + 2);
            return true;
        }
    return false;
}

// The first configuration GLX answers for the list; null when none.
glx::FBConfig firstConfig(glx::Display* display, int screen, const std::vector<int>& list)
{
    int count = 0;
    glx::FBConfig* configs = glx::functions().chooseFBConfig(display, screen, list.data(), &count);
    glx::FBConfig first = configs && count > 0 ? configs[0] : nullptr;
    glx::functions().freeList(configs);
    return first;
}

int visualConfig(glx::Display* display, int screen, unsigned long visual, int attribute)
{
    int value = 0;
    return glx::functions().getConfig(display, screen, visual, attribute, &value) == 0 ? value : 0;
}

// Whether the visual meets one requirement, by the fallback's rules.
bool visualMeets(glx::Display* display, int screen, unsigned long visual, const VisualChooser::Attribute& a)
{
    if (a.extended)
        return true;
    auto atLeast = [&](int attribute) { return visualConfig(display, screen, visual, attribute) >= a.value; };
    switch (a.kind)
    {
    case 0: return visualConfig(display, screen, visual, glx::kUseGL) != 0;
    case 1: return atLeast(glx::kBufferSize);
    case 3: return visualConfig(display, screen, visual, glx::kRGBA) != 0;
    case 4:
        return visualConfig(display, screen, visual, glx::kDoubleBuffer) != 0 ||
               visualConfig(display, screen, visual, glx::kSwapMethodOML) == swapMethod();
    case 5: return visualConfig(display, screen, visual, glx::kStereo) != 0;
    case 6: return atLeast(glx::kAuxBuffers);
    default: return sizeAttribute(a.kind) == 0 || atLeast(sizeAttribute(a.kind));
    }
}

// The configuration whose visual is the given one; null when none has it.
glx::FBConfig configOfVisual(glx::Display* display, int screen, unsigned long visual)
{
    int count = 0;
    glx::FBConfig* configs = glx::functions().getFBConfigs(display, screen, &count);
    glx::FBConfig found = nullptr;
    for (int i = 0; configs && i < count && !found; ++i)
    {
        int id = 0;
        if (glx::functions().getFBConfigAttrib(display, configs[i], glx::kVisualID, &id) == 0 &&
            static_cast<unsigned long>(id) == visual)
            found = configs[i];
    }
    glx::functions().freeList(configs);
    return found;
}

} // namespace

VisualChooser::VisualChooser() = default;

VisualChooser::~VisualChooser()
{
    _attributes.clear();
    forget();
}

void VisualChooser::forget()
{
    _hasDescriptor = false;
    _descriptor = PixelFormatDescriptor();
}

void VisualChooser::clear()
{
    _attributes.clear();
    forget();
    addAttribute(0);
}

void VisualChooser::setSimpleConfiguration(bool doubleBuffer)
{
    clear();
    addAttribute(3);
    addAttribute(11, 16);
    if (doubleBuffer)
        addAttribute(4);
}

void VisualChooser::addAttribute(int kind)
{
    forget();
    _attributes.push_back(Attribute{kind, false, 0, false});
}

void VisualChooser::addAttribute(int kind, int value)
{
    forget();
    _attributes.push_back(Attribute{kind, true, value, false});
}

void VisualChooser::addExtendedAttribute(int attribute, int value)
{
    forget();
    _attributes.push_back(Attribute{attribute, true, value, true});
}

const PixelFormatDescriptor* VisualChooser::choose(glx::Display* display, int screen)
{
    if (_hasDescriptor)
        return &_descriptor;
    if (_attributes.empty())
        setSimpleConfiguration(true);
    bool chosen = false;
    if (display)
    {
        QuvGLXExtensions extensions(display, screen);
        if (extensions.has(QuvGLXExtensions::FBConfigs))
            chosen = chooseConfig(display, screen);
        if (!chosen)
            chosen = chooseVisual(display, screen);
    }
    if (!chosen)
    {
        std::fprintf(stderr, "** ERROR: Failed to choose an OpenGL pixel format\n");
        return nullptr;
    }
    return &_descriptor;
}

bool VisualChooser::chooseConfig(glx::Display* display, int screen)
{
    const bool swapPair = swapMethodListed(display, screen);
    for (;;)
    {
        std::vector<int> list = configList(_attributes, swapPair);
        glx::FBConfig config = firstConfig(display, screen, list);
        if (!config && dropSwapPair(list))
            config = firstConfig(display, screen, list);
        if (config)
            return takeConfig(display, config);
        if (_attributes.empty())
            return false;
        _attributes.pop_back();
    }
}

bool VisualChooser::chooseVisual(glx::Display* display, int screen)
{
    const bool swapPair = swapMethodListed(display, screen);
    for (;;)
    {
        std::vector<int> list = visualList(_attributes, swapPair);
        unsigned long visual = glx::functions().chooseVisual(display, screen, list.data());
        bool meets = visual != 0;
        for (const Attribute& a : _attributes)
            meets = meets && visualMeets(display, screen, visual, a);
        glx::FBConfig config = meets ? configOfVisual(display, screen, visual) : nullptr;
        if (config)
            return takeConfig(display, config);
        if (_attributes.empty())
            return false;
        _attributes.pop_back();
    }
}

bool VisualChooser::takeConfig(glx::Display* display, glx::FBConfig config)
{
    auto read = [&](int attribute) {
        int value = 0;
        return glx::functions().getFBConfigAttrib(display, config, attribute, &value) == 0 ? value : 0;
    };
    PixelFormatDescriptor& d = _descriptor;
    d = PixelFormatDescriptor();
    d.fbconfigId = read(glx::kFBConfigID);
    d.visualId = static_cast<unsigned long>(read(glx::kVisualID));
    d.drawToWindow = (read(glx::kDrawableType) & glx::kWindowBit) != 0;
    d.doubleBuffer = read(glx::kDoubleBuffer) != 0;
    d.stereo = read(glx::kStereo) != 0;
    d.rgba = (read(glx::kRenderType) & glx::kRGBABit) != 0;
    d.colorBits = read(glx::kBufferSize);
    d.redBits = read(glx::kRedSize);
    d.greenBits = read(glx::kGreenSize);
    d.blueBits = read(glx::kBlueSize);
    d.alphaBits = read(glx::kAlphaSize);
    d.accumRedBits = read(glx::kAccumRedSize);
    d.accumGreenBits = read(glx::kAccumGreenSize);
    d.accumBlueBits = read(glx::kAccumBlueSize);
    d.accumAlphaBits = read(glx::kAccumAlphaSize);
    d.accumBits = d.accumRedBits + d.accumGreenBits + d.accumBlueBits + d.accumAlphaBits;
    d.depthBits = read(glx::kDepthSize);
    d.stencilBits = read(glx::kStencilSize);
    d.auxBuffers = read(glx::kAuxBuffers);
    d.samples = read(glx::kSamples);
    d.sampleBuffers = read(glx::kSampleBuffers);
    _config = config;
    _pixelFormatIndex = d.fbconfigId;
    _hasDescriptor = true;
    return true;
}

} // namespace Producer
