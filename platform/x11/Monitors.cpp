#include "platform/x11/Monitors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cmath>
#include <vector>

namespace quv {
namespace x11 {

namespace {

// The mode the first change replaced, to be put back at shutdown.
struct SavedMode
{
    bool valid = false;
    RRCrtc crtc = 0;
    RRMode mode = 0;
    int x = 0, y = 0;
    Rotation rotation = RR_Rotate_0;
    std::vector<RROutput> outputs;
};

SavedMode& savedMode()
{
    static SavedMode saved;
    return saved;
}

bool randr15(::Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &event, &error) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

std::vector<std::uint8_t> edidOf(::Display* display, RROutput output)
{
    std::vector<std::uint8_t> edid;
    Atom name = XInternAtom(display, "EDID", True);
    if (name == None)
        return edid;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XRRGetOutputProperty(display, output, name, 0, 256, False, False, AnyPropertyType, &type, &format, &count,
                             &after, &data) == Success &&
        format == 8 && data)
        edid.assign(data, data + count);
    if (data)
        XFree(data);
    return edid;
}

const XRRModeInfo* findMode(const XRRScreenResources* resources, RRMode id)
{
    for (int m = 0; m < resources->nmode; ++m)
        if (resources->modes[m].id == id)
            return &resources->modes[m];
    return nullptr;
}

int outputIndex(const XRRScreenResources* resources, RROutput output)
{
    for (int o = 0; o < resources->noutput; ++o)
        if (resources->outputs[o] == output)
            return o;
    return -1;
}

// The refresh rate of the mode an output shows; 0 when it shows none.
int outputRefreshRate(::Display* display, XRRScreenResources* resources, RROutput output)
{
    int rate = 0;
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    if (info && info->crtc)
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc))
        {
            if (const XRRModeInfo* mode = findMode(resources, crtc->mode))
                rate = refreshRate(mode->dotClock, mode->hTotal, mode->vTotal);
            XRRFreeCrtcInfo(crtc);
        }
    if (info)
        XRRFreeOutputInfo(info);
    return rate;
}

void describeOutputs(::Display* display, XRRScreenResources* resources, ScreenDescription& description)
{
    for (int o = 0; o < resources->noutput; ++o)
    {
        OutputDescription output;
        if (XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[o]))
        {
            output.name.assign(info->name, static_cast<std::size_t>(info->nameLen));
            output.connected = info->connection == RR_Connected;
            XRRFreeOutputInfo(info);
        }
        output.edid = edidOf(display, resources->outputs[o]);
        description.outputs.push_back(output);
    }
}

void describeMonitors(::Display* display, XRRScreenResources* resources, ScreenDescription& description)
{
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    RROutput rateOutput = 0;
    for (int m = 0; m < count; ++m)
    {
        MonitorDescription monitor;
        monitor.rect = Rect{monitors[m].x, monitors[m].y, monitors[m].width, monitors[m].height};
        monitor.primary = monitors[m].primary != 0;
        if (char* name = XGetAtomName(display, monitors[m].name))
        {
            monitor.name = name;
            XFree(name);
        }
        for (int o = 0; o < monitors[m].noutput; ++o)
        {
            int index = outputIndex(resources, monitors[m].outputs[o]);
            if (index >= 0)
                monitor.outputs.push_back(index);
        }
        if (monitors[m].noutput > 0 && (!rateOutput || monitor.primary))
            rateOutput = monitors[m].outputs[0];
        description.monitors.push_back(monitor);
    }
    if (monitors)
        XRRFreeMonitors(monitors);
    if (rateOutput)
        description.refreshRate = outputRefreshRate(display, resources, rateOutput);
}

// The output a mode change applies to: the numbered one, else the primary
// (else first) monitor's first output.
RROutput chooseOutput(::Display* display, XRRScreenResources* resources, int number)
{
    if (number > 0)
    {
        int counted = 0;
        for (int o = 0; o < resources->noutput; ++o)
        {
            XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[o]);
            bool connected = info && info->connection == RR_Connected;
            if (info)
                XRRFreeOutputInfo(info);
            if (connected && ++counted == number)
                return resources->outputs[o];
        }
        return 0;
    }
    ScreenDescription description;
    describeMonitors(display, resources, description);
    const MonitorDescription* chosen = nullptr;
    for (const MonitorDescription& monitor : description.monitors)
        if (!monitor.outputs.empty() && (!chosen || monitor.primary))
            chosen = &monitor;
    return chosen ? resources->outputs[chosen->outputs.front()] : 0;
}

RRMode matchingMode(XRRScreenResources* resources, XRROutputInfo* output, int width, int height, int frequency)
{
    for (int m = 0; m < output->nmode; ++m)
    {
        const XRRModeInfo* mode = findMode(resources, output->modes[m]);
        if (!mode)
            continue;
        if ((width > 0 && static_cast<int>(mode->width) != width) ||
            (height > 0 && static_cast<int>(mode->height) != height) ||
            (frequency > 0 && refreshRate(mode->dotClock, mode->hTotal, mode->vTotal) != frequency))
            continue;
        return mode->id;
    }
    return 0;
}

bool applyMode(::Display* display, XRRScreenResources* resources, RRCrtc crtcId, RRMode mode)
{
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, crtcId);
    if (!crtc)
        return false;
    SavedMode& saved = savedMode();
    if (!saved.valid)
    {
        saved.valid = true;
        saved.crtc = crtcId;
        saved.mode = crtc->mode;
        saved.x = crtc->x;
        saved.y = crtc->y;
        saved.rotation = crtc->rotation;
        saved.outputs.assign(crtc->outputs, crtc->outputs + crtc->noutput);
    }
    Status status = XRRSetCrtcConfig(display, resources, crtcId, CurrentTime, crtc->x, crtc->y, mode, crtc->rotation,
                                     crtc->outputs, crtc->noutput);
    XRRFreeCrtcInfo(crtc);
    return status == Success;
}

} // namespace

int refreshRate(unsigned long dotClock, unsigned horizontalTotal, unsigned verticalTotal)
{
    if (horizontalTotal == 0 || verticalTotal == 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(dotClock) /
                                        (static_cast<double>(horizontalTotal) * verticalTotal)));
}

bool describeScreen(Display* display, ScreenDescription& description)
{
    description = ScreenDescription();
    if (!display)
        return false;
    description.rootRect = rootRect(display);
    if (!randr15(display))
        return true;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources)
        return true;
    description.randr = true;
    describeOutputs(display, resources, description);
    describeMonitors(display, resources, description);
    XRRFreeScreenResources(resources);
    return true;
}

bool setDisplayMode(Display* display, int monitorNumber, int width, int height, int depth, int frequency)
{
    if (!display || !randr15(display))
        return false;
    if (depth > 0 && depth != DefaultDepth(display, DefaultScreen(display)))
        return false;
    XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display));
    if (!resources)
        return false;
    bool changed = false;
    RROutput id = chooseOutput(display, resources, monitorNumber);
    XRROutputInfo* info = id ? XRRGetOutputInfo(display, resources, id) : nullptr;
    if (info && info->crtc)
    {
        RRMode mode = matchingMode(resources, info, width, height, frequency);
        changed = mode && applyMode(display, resources, info->crtc, mode);
    }
    if (info)
        XRRFreeOutputInfo(info);
    XRRFreeScreenResources(resources);
    return changed;
}

bool restoreDisplayMode(Display* display)
{
    SavedMode& saved = savedMode();
    if (!display || !saved.valid)
        return false;
    XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display));
    if (!resources)
        return false;
    Status status = XRRSetCrtcConfig(display, resources, saved.crtc, CurrentTime, saved.x, saved.y, saved.mode,
                                     saved.rotation, saved.outputs.data(), static_cast<int>(saved.outputs.size()));
    XRRFreeScreenResources(resources);
    saved = SavedMode();
    return status == Success;
}

} // namespace x11
} // namespace quv
