#pragma once
// The value types of the voice graph: result codes, device and voice details,
// source buffers, filter settings and the end-of-buffer callback.

#include <cstdint>
#include <string>

namespace quv {
namespace audio {

// A status code: 0 is success, a negative value (high bit set) a failure.
using Result = std::int32_t;
constexpr Result kOk = 0;
constexpr Result kFailed = static_cast<Result>(0x80004005u);
constexpr Result kInvalidArgument = static_cast<Result>(0x80070057u);
// The call does not fit the voice (a filter on a voice made without one, a
// second buffer, a send from a mastering voice, ...).
constexpr Result kInvalidCall = static_cast<Result>(0x8000FFFFu);
// The code of a failure the operating system reported as an errno value
// (0x80070000 | errno); kFailed for 0 or a negative value.
inline Result resultFromErrno(int error)
{
    return error > 0 ? static_cast<Result>(0x80070000u | (static_cast<unsigned>(error) & 0xFFFFu)) : kFailed;
}
inline bool failed(Result result) { return result < 0; }

// Operation set 0: the change applies at the next mixing pass. Any other set
// waits for AudioEngine::commitChanges.
constexpr std::uint32_t kCommitNow = 0;
// Voice creation flag: the voice filters its input (submix voices).
constexpr std::uint32_t kVoiceUseFilter = 0x8;
// Buffer flag: no buffer follows this one (accepted, changes nothing).
constexpr std::uint32_t kEndOfStream = 0x40;
// Loop counts: 0 plays once, n plays n + 1 passes, kLoopInfinite until ExitLoop.
constexpr std::uint32_t kMaxLoopCount = 254;
constexpr std::uint32_t kLoopInfinite = 255;
// Frequency ratios below this are refused.
constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;
// Volumes beyond this size (either sign) are refused.
constexpr float kMaxVolume = 16777216.0f;
// Channel counts and sample rates voices accept.
constexpr unsigned kMinChannels = 1;
constexpr unsigned kMaxChannels = 8;
constexpr unsigned kMinSampleRate = 1000;
constexpr unsigned kMaxSampleRate = 200000;

// An output device as the engine lists it. Channels, mask and rate are 0 when
// the device did not report them.
struct DeviceDetails
{
    std::string id;
    std::string name;
    unsigned channels = 0;
    unsigned channelMask = 0;
    unsigned sampleRate = 0;
};

// What a voice was made with: its creation flags and the channels and rate of
// what it takes in.
struct VoiceDetails
{
    std::uint32_t creationFlags = 0;
    unsigned inputChannels = 0;
    unsigned inputSampleRate = 0;
};

// One buffer of sample frames in the voice's format. The bytes stay the
// caller's and must live until the buffer's end was reported. The whole
// buffer is played, loopCount + 1 times (kLoopInfinite: until ExitLoop).
struct AudioBuffer
{
    std::uint32_t flags = 0;
    std::uint32_t audioBytes = 0;
    const std::uint8_t* audioData = nullptr;
    std::uint32_t loopCount = 0;
    // Handed back by VoiceCallback::onBufferEnd; 0 is a valid value too.
    std::uint64_t context = 0;
};

enum class FilterType
{
    LowPass = 0,
    BandPass = 1,
    HighPass = 2,
    Notch = 3
};

// A state-variable filter: frequency is the filter coefficient 0..1 (already
// converted from hertz), oneOverQ 0..1.5. The default is the neutral setting,
// which passes the signal unchanged.
struct FilterParameters
{
    FilterType type = FilterType::LowPass;
    float frequency = 1.0f;
    float oneOverQ = 1.0f;

    bool isNeutral() const { return type == FilterType::LowPass && frequency == 1.0f && oneOverQ == 1.0f; }
};

// Told when a source voice's buffer ended, naturally or by a flush: once per
// buffer, on a mixing thread, with no engine lock held. The callback must not
// destroy voices.
class VoiceCallback
{
public:
    virtual ~VoiceCallback() = default;
    virtual void onBufferEnd(std::uint64_t context) = 0;
};

} // namespace audio
} // namespace quv
