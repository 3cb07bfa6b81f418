#include "platform/audio/OutputDevices.h"

#include "platform/audio/AlsaOutput.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdlib>

namespace quv {
namespace audio {

namespace {

const char* const kAlsaDefault = "default";
constexpr unsigned kNullChannels = 2;
constexpr unsigned kNullSampleRate = 48000;
constexpr int kMaxNullDevices = 8;

// Takes a hint field and frees ALSA's copy.
std::string hintField(const void* hint, const char* field)
{
    char* value = snd_device_name_get_hint(hint, field);
    std::string text = value ? value : "";
    std::free(value);
    return text;
}

bool hasField(const void* hint, const char* field)
{
    char* value = snd_device_name_get_hint(hint, field);
    std::free(value);
    return value != nullptr;
}

OutputDevice device(OutputKind kind, const std::string& id, const std::string& name, unsigned channels,
                    unsigned rate)
{
    OutputDevice made;
    made.kind = kind;
    made.details.id = id;
    made.details.name = name;
    made.details.channels = channels;
    made.details.channelMask = speakerMaskFor(channels);
    made.details.sampleRate = rate;
    return made;
}

OutputDevice alsaDevice(const std::string& id, const std::string& name)
{
    unsigned channels = 0;
    unsigned rate = 0;
    probeAlsaDevice(id, channels, rate);
    return device(OutputKind::Alsa, id, name, channels, rate);
}

std::vector<OutputDevice> alsaDevices()
{
    silenceAlsaErrors();
    std::vector<OutputDevice> devices;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return devices;
    for (void** hint = hints; *hint; ++hint)
    {
        // An absent direction means both.
        if (hasField(*hint, "IOID") && hintField(*hint, "IOID") != "Output")
            continue;
        const std::string id = hintField(*hint, "NAME");
        if (id.empty())
            continue;
        std::string description = hintField(*hint, "DESC");
        std::string name = description.substr(0, description.find('\n'));
        devices.push_back(alsaDevice(id, name.empty() ? id : name));
    }
    snd_device_name_free_hint(hints);
    return devices;
}

std::vector<OutputDevice> nullDevices(const OutputSettings& settings)
{
    std::vector<OutputDevice> devices;
    const int count = std::clamp(settings.nullDevices, 1, kMaxNullDevices);
    for (int k = 1; k <= count; ++k)
    {
        const std::string number = std::to_string(k);
        devices.push_back(device(OutputKind::Null, "null:" + number, "Null output " + number, kNullChannels,
                                 kNullSampleRate));
        if (static_cast<std::size_t>(k - 1) < settings.nullWavPaths.size())
            devices.back().wavPath = settings.nullWavPaths[k - 1];
    }
    return devices;
}

void markPrimary(std::vector<OutputDevice>& devices, const std::string& id)
{
    for (OutputDevice& device : devices)
        device.primary = device.details.id == id;
}

} // namespace

std::vector<OutputDevice> listOutputDevices(const OutputSettings& settings)
{
    std::vector<OutputDevice> devices;
    switch (settings.mode)
    {
    case OutputMode::Off: return devices;
    case OutputMode::Null:
        devices = nullDevices(settings);
        markPrimary(devices, "null:1");
        return devices;
    case OutputMode::Auto:
        if (!alsaDefaultOpens())
        {
            devices = nullDevices(settings);
            markPrimary(devices, "null:1");
            return devices;
        }
        devices = alsaDevices();
        for (OutputDevice& device : nullDevices(settings))
            devices.push_back(device);
        break;
    case OutputMode::Alsa:
        devices = alsaDevices();
        break;
    }
    // Without a hint for it, "default" still names ALSA's default PCM.
    auto isDefault = [](const OutputDevice& d) { return d.details.id == kAlsaDefault; };
    if (std::none_of(devices.begin(), devices.end(), isDefault))
        devices.insert(devices.begin(), alsaDevice(kAlsaDefault, "Default ALSA output"));
    markPrimary(devices, kAlsaDefault);
    return devices;
}

std::vector<OutputDevice> engineDeviceOrder(std::vector<OutputDevice> devices)
{
    std::stable_partition(devices.begin(), devices.end(), [](const OutputDevice& d) { return d.primary; });
    return devices;
}

bool alsaDefaultOpens()
{
    unsigned channels = 0;
    unsigned rate = 0;
    return probeAlsaDevice(kAlsaDefault, channels, rate);
}

bool canOpenOutput(const OutputDevice& device)
{
    if (device.kind != OutputKind::Alsa)
        return true;
    unsigned channels = 0;
    unsigned rate = 0;
    return probeAlsaDevice(device.details.id, channels, rate);
}

OutputDevice manualDevice(int index, unsigned channels, unsigned sampleRate)
{
    const std::string number = std::to_string(index);
    return device(OutputKind::Manual, "manual:" + number, "Manual output " + number, channels, sampleRate);
}

unsigned speakerMaskFor(unsigned channels)
{
    switch (channels)
    {
    case 1: return 0x4;
    case 2: return 0x3;
    case 3: return 0x7;
    case 4: return 0x33;
    case 5: return 0x37;
    case 6: return 0x3F;
    case 7: return 0x13F;
    case 8: return 0x63F;
    default: return 0;
    }
}

} // namespace audio
} // namespace quv
