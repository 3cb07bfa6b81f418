#pragma once
// An ALSA playback device: interleaved float frames (16-bit when the device
// takes no float), a 10 ms period and a 40 ms buffer. An underrun is recovered
// and playing goes on.

#include "platform/audio/AudioOutput.h"

#include <string>
#include <vector>

struct _snd_pcm;

namespace quv {
namespace audio {

class AlsaOutput : public AudioOutput
{
public:
    ~AlsaOutput() override;

    // Opens the PCM for playback with the channels and rate; null with the
    // ALSA error as a result code (0x80070000 | errno) on failure.
    static std::unique_ptr<AlsaOutput> open(const std::string& name, unsigned channels, unsigned sampleRate,
                                             Result& error);
    void write(const float* interleaved, unsigned frames) override;

private:
    AlsaOutput() = default;

    _snd_pcm* _pcm = nullptr;
    unsigned _channels = 0;
    bool _float = true;
    bool _configured = false;
    std::vector<short> _converted;
};

// Keeps ALSA's own error printing off the standard error stream.
void silenceAlsaErrors();

// What a non-blocking open tells of a PCM: its channels near stereo and rate
// near 48 kHz; false when it does not open.
bool probeAlsaDevice(const std::string& name, unsigned& channels, unsigned& sampleRate);

} // namespace audio
} // namespace quv
