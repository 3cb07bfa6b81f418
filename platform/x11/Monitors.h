#pragma once
// The monitors of the screen as XRandR 1.5 describes them, and display-mode
// changes of one output with the saved mode to go back to.

#include "platform/x11/WindowProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quv {
namespace x11 {

// One output of the screen resources, in their order.
struct OutputDescription
{
    std::string name;               // "HDMI-1", "screen", ...
    bool connected = false;         // a monitor is attached (possibly switched off)
    std::vector<std::uint8_t> edid; // the "EDID" property; empty without one
};

// One monitor of XRRGetMonitors.
struct MonitorDescription
{
    Rect rect;
    bool primary = false;
    std::string name;         // the monitor's own name (an atom's text)
    std::vector<int> outputs; // indices into ScreenDescription::outputs
};

// What the monitor list is built from.
struct ScreenDescription
{
    bool randr = false;       // XRandR 1.5 answered; otherwise the lists are empty
    Rect rootRect;            // the virtual screen: the root window
    int refreshRate = 0;      // Hz of the primary (else first) monitor's mode; 0 without one
    std::vector<OutputDescription> outputs;
    std::vector<MonitorDescription> monitors;
};

// Reads the description; false (and an empty description) without a connection.
bool describeScreen(Display* display, ScreenDescription& description);

// The refresh rate of a mode: dot clock / (horizontal total x vertical
// total), rounded; 0 when a total is 0.
int refreshRate(unsigned long dotClock, unsigned horizontalTotal, unsigned verticalTotal);

// Sets the output's mode to the first one with the width (when above 0), the
// height (when above 0) and the refresh rate (when above 0); a colour depth
// above 0 must equal the screen's. The mode in force before the first change
// is kept for restoreDisplayMode. `monitorNumber` counts the outputs with a
// monitor attached from 1, in the screen's order; 0 takes the output of the
// primary (else first) monitor. False when no mode matches or the server
// refuses.
bool setDisplayMode(Display* display, int monitorNumber, int width, int height, int depth, int frequency);

// Puts back the mode saved by the first successful setDisplayMode; nothing
// when no mode was changed. True when a saved mode was restored.
bool restoreDisplayMode(Display* display);

} // namespace x11
} // namespace quv
