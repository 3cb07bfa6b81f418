#include "platform/audio/NullOutput.h"

#include <cerrno>
#include <ctime>

namespace quv {
namespace audio {

namespace {

std::int64_t now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void sleepUntil(std::int64_t nanoseconds)
{
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {
    }
}

} // namespace

NullOutput::NullOutput(unsigned channels, unsigned sampleRate) : _channels(channels), _sampleRate(sampleRate) {}

NullOutput::~NullOutput() { _wav.close(); }

int NullOutput::openWavFile(const std::string& path) { return _wav.open(path, _channels, _sampleRate); }

void NullOutput::write(const float* interleaved, unsigned frames)
{
    _wav.write(interleaved, frames);
    if (_startNanoseconds < 0)
        _startNanoseconds = now();
    const std::int64_t due =
        _startNanoseconds + static_cast<std::int64_t>(_framesTaken * 1000000000ull / _sampleRate);
    _framesTaken += frames;
    sleepUntil(due);
}

} // namespace audio
} // namespace quv
