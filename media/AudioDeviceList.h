#pragma once
// AudioDeviceList: the process-wide list of audio output devices, published
// as "quv.audio.*" options for scripts to choose from.
// Stand-in: no devices are enumerated yet; the list is always empty.

class AudioDeviceList
{
public:
    // The list, made on first use and destroyed at exit.
    static AudioDeviceList& get();

    // Publishes the devices as options (without notification):
    // "quv.audio.device_count" and the per-device options.
    void publishOptions();

private:
    AudioDeviceList() = default;
};

namespace QuvAudio {
// Forgets the cached device list (engine shutdown).
void clearDeviceList();
} // namespace QuvAudio
