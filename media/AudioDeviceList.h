#pragma once
// AudioDeviceList: the process-wide list of audio output devices that scripts
// choose by number (0 the default device, 1 the first listed, ...), built
// once from the platform's outputs and published as "quv.audio.*" options:
// "quv.audio.device_count", "quv.audio.device_<i>.name", ".guid" (the device
// id), ".channel_count", ".channel_mask" and "quv.audio.device_primary".
//
// The list is read and filled under its lock, on whichever thread asks first
// (the sound thread making a device mixer, the main thread). The outputs that
// media players ask for (outputFor) are probed once on the main thread and
// kept until QuvAudio::clearDeviceList (media/QuvAudio.h).

#include "platform/audio/OutputDevices.h"

#include <mutex>
#include <string>
#include <vector>

class AudioDeviceList
{
public:
    // The list, made empty on first use and destroyed at exit.
    static AudioDeviceList& get();

    // When the list is empty: enumerates the devices and publishes the options
    // (without notification). Nothing while it holds devices.
    void publishOptions();
    // n when n is 0 or more; else the option "quv.audio.device" (default 0),
    // and 0 when that is negative.
    static int resolveDevice(int n);
    // The id of device n (resolved) when it is listed; empty for the default
    // device and for a number beyond the list.
    std::string getDeviceId(int n);
    // The engine device a media player plays on for device number n: its id,
    // or empty for the default device. A listed device that cannot be opened
    // gives the default with "** WARNING: Invalid audio device specified (<n>),
    // using default device". Main thread.
    std::string outputFor(int n);
    // A copy of the devices in list order.
    std::vector<quv::audio::OutputDevice> devices();

    // Forgets the outputs probed for outputFor (engine shutdown).
    void clearOutputs();

private:
    AudioDeviceList() = default;

    std::mutex _lock;
    std::vector<quv::audio::OutputDevice> _devices;
    // Ids of the listed devices that opened when probed; main thread only.
    std::vector<std::string> _openableOutputs;
};
