#include "media/AudioDeviceList.h"

#include "core/QuvGlobalState.h"
#include "media/AudioOutputOptions.h"

#include <osg/Notify>

#include <algorithm>

namespace {

void publish(QuvOptions& options, const std::vector<quv::audio::OutputDevice>& devices)
{
    options.setInt("quv.audio.device_count", static_cast<int>(devices.size()));
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const quv::audio::OutputDevice& device = devices[i];
        const std::string key = "quv.audio.device_" + std::to_string(i + 1);
        options.set((key + ".name").c_str(), device.details.name.c_str());
        options.set((key + ".guid").c_str(), device.details.id.c_str());
        options.setInt((key + ".channel_count").c_str(), static_cast<int>(device.details.channels));
        options.setInt((key + ".channel_mask").c_str(), static_cast<int>(device.details.channelMask));
        if (device.primary)
            options.setInt("quv.audio.device_primary", static_cast<int>(i + 1));
    }
}

} // namespace

AudioDeviceList& AudioDeviceList::get()
{
    static AudioDeviceList list;
    return list;
}

void AudioDeviceList::publishOptions()
{
    std::lock_guard<std::mutex> lock(_lock);
    if (!_devices.empty())
        return;
    _devices = quv::audio::listOutputDevices(audioOutputSettings());
    if (osg::ref_ptr<QuvOptions> options = QuvGlobalState::get().options)
        publish(*options, _devices);
}

int AudioDeviceList::resolveDevice(int n)
{
    if (n >= 0)
        return n;
    osg::ref_ptr<QuvOptions> options = QuvGlobalState::get().options;
    const int chosen = options ? options->getInt("quv.audio.device", 0) : 0;
    return chosen < 0 ? 0 : chosen;
}

std::string AudioDeviceList::getDeviceId(int n)
{
    publishOptions();
    n = resolveDevice(n);
    std::lock_guard<std::mutex> lock(_lock);
    if (n <= 0 || static_cast<std::size_t>(n) > _devices.size())
        return std::string();
    return _devices[n - 1].details.id;
}

std::string AudioDeviceList::outputFor(int n)
{
    const std::string id = getDeviceId(n);
    if (id.empty())
        return id;
    if (_openableOutputs.empty())
        for (const quv::audio::OutputDevice& device : devices())
            if (quv::audio::canOpenOutput(device))
                _openableOutputs.push_back(device.details.id);
    if (std::find(_openableOutputs.begin(), _openableOutputs.end(), id) != _openableOutputs.end())
        return id;
    osg::notify(osg::WARN) << "** WARNING: Invalid audio device specified (" << n << "), using default device"
                           << std::endl;
    return std::string();
}

std::vector<quv::audio::OutputDevice> AudioDeviceList::devices()
{
    std::lock_guard<std::mutex> lock(_lock);
    return _devices;
}

void AudioDeviceList::clearOutputs() { _openableOutputs.clear(); }
