#pragma once
// The output devices sound can go to, and the settings that choose them.
//
// ALSA devices come from the PCM name hints (entries for output or for both
// directions), each probed by a non-blocking open for its channels and rate.
// Null devices ("null:1" .. "null:8", "Null output k", stereo at 48 kHz) are
// always available: they play at real time into nothing, or into a wave file.
// Manual devices exist only for tests: nothing plays them until the test
// renders a period itself.

#include "platform/audio/AudioTypes.h"

#include <string>
#include <vector>

namespace quv {
namespace audio {

enum class OutputMode
{
    Auto, // ALSA when its "default" PCM opens, else the null devices
    Alsa, // ALSA only, with "default" as the primary device whether it opens or not
    Null, // the null devices only
    Off   // no output: no engine can be made
};

struct OutputSettings
{
    OutputMode mode = OutputMode::Auto;
    // Null devices listed, 1 to 8.
    int nullDevices = 1;
    // Wave file of each null device, by index (0 for "null:1"); empty: none.
    std::vector<std::string> nullWavPaths;
};

enum class OutputKind
{
    Alsa,
    Null,
    Manual
};

struct OutputDevice
{
    DeviceDetails details;
    OutputKind kind = OutputKind::Null;
    // The system's default device.
    bool primary = false;
    // Null devices: the wave file written while it plays (empty: none).
    std::string wavPath;
};

// The devices in list order: ALSA's (in Auto only when "default" opens),
// then the null devices (not in Alsa mode). The primary is ALSA's "default"
// when ALSA is used, else "null:1". Off lists nothing.
std::vector<OutputDevice> listOutputDevices(const OutputSettings& settings);
// The same devices in the engine's order: the primary first, the others after
// it in list order.
std::vector<OutputDevice> engineDeviceOrder(std::vector<OutputDevice> devices);
// Whether ALSA's "default" PCM opens for playback now.
bool alsaDefaultOpens();
// Whether the device can be opened now (null and manual devices always can).
bool canOpenOutput(const OutputDevice& device);
// A manual device for tests: "manual:<index>", the given channels and rate.
OutputDevice manualDevice(int index, unsigned channels, unsigned sampleRate);
// The speaker mask usual for a channel count (1 front centre, 2 front left and
// right, ..., 8 the 7.1 layout); 0 for other counts.
unsigned speakerMaskFor(unsigned channels);

} // namespace audio
} // namespace quv
