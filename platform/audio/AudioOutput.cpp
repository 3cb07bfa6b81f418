#include "platform/audio/AudioOutput.h"

#include "platform/audio/AlsaOutput.h"
#include "platform/audio/NullOutput.h"

namespace quv {
namespace audio {

std::unique_ptr<AudioOutput> openOutput(const OutputDevice& device, unsigned channels, unsigned sampleRate,
                                        Result& error)
{
    error = kOk;
    switch (device.kind)
    {
    case OutputKind::Manual: return nullptr;
    case OutputKind::Alsa: return AlsaOutput::open(device.details.id, channels, sampleRate, error);
    case OutputKind::Null:
    {
        auto output = std::make_unique<NullOutput>(channels, sampleRate);
        if (!device.wavPath.empty())
        {
            int code = output->openWavFile(device.wavPath);
            if (code != 0)
            {
                error = resultFromErrno(code);
                return nullptr;
            }
        }
        return output;
    }
    }
    error = kFailed;
    return nullptr;
}

} // namespace audio
} // namespace quv
