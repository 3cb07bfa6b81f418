#pragma once
// The null device: takes each period at real time, clocked by the monotonic
// clock, and writes what it takes to a wave file when it was given one.

#include "platform/audio/AudioOutput.h"
#include "platform/audio/WavFileWriter.h"

#include <cstdint>
#include <string>

namespace quv {
namespace audio {

class NullOutput : public AudioOutput
{
public:
    NullOutput(unsigned channels, unsigned sampleRate);
    ~NullOutput() override;

    // Starts writing to the file; the errno value of the failure, 0 on success.
    int openWavFile(const std::string& path);
    // Returns when the period before this one is due, so the mix runs one
    // period ahead of the clock.
    void write(const float* interleaved, unsigned frames) override;

private:
    unsigned _channels;
    unsigned _sampleRate;
    WavFileWriter _wav;
    std::int64_t _startNanoseconds = -1;
    std::uint64_t _framesTaken = 0;
};

} // namespace audio
} // namespace quv
