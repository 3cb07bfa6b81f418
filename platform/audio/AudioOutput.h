#pragma once
// Where a mastering voice's mix goes: a device that takes interleaved float
// periods and paces the mixing thread at its own speed.

#include "platform/audio/AudioTypes.h"
#include "platform/audio/OutputDevices.h"

#include <memory>

namespace quv {
namespace audio {

class AudioOutput
{
public:
    virtual ~AudioOutput() = default;
    // Plays the frames; blocks while the device has no room for them, so the
    // caller runs at the device's speed.
    virtual void write(const float* interleaved, unsigned frames) = 0;
};

// Opens the device for the channels and rate; null with the failure's code
// in error. Manual devices give null with kOk: nothing is opened for them.
std::unique_ptr<AudioOutput> openOutput(const OutputDevice& device, unsigned channels, unsigned sampleRate,
                                        Result& error);

} // namespace audio
} // namespace quv
