#include "media/AudioDeviceList.h"

#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"

AudioDeviceList& AudioDeviceList::get()
{
    static AudioDeviceList list;
    return list;
}

// Stand-in: no devices are enumerated yet, so only the count is published.
void AudioDeviceList::publishOptions()
{
    if (QuvOptions* options = QuvGlobalState::get().options.get())
        options->setInt("quv.audio.device_count", 0);
}

namespace QuvAudio {

// Stand-in: no device list is cached yet.
void clearDeviceList() {}

} // namespace QuvAudio
