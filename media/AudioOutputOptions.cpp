#include "media/AudioOutputOptions.h"

#include "core/QuvGlobalState.h"

#include <algorithm>

quv::audio::OutputSettings audioOutputSettings()
{
    using quv::audio::OutputMode;
    quv::audio::OutputSettings settings;
    osg::ref_ptr<QuvOptions> options = QuvGlobalState::get().options;
    if (!options)
        return settings;
    const std::string output = options->get("quv.audio.output", "auto");
    if (output == "alsa")
        settings.mode = OutputMode::Alsa;
    else if (output == "null")
        settings.mode = OutputMode::Null;
    else if (output == "off")
        settings.mode = OutputMode::Off;
    settings.nullDevices = std::clamp(options->getInt("quv.audio.null_devices", 1), 1, 8);
    for (int k = 1; k <= settings.nullDevices; ++k)
        settings.nullWavPaths.push_back(options->get(("quv.audio.null_wav_" + std::to_string(k)).c_str(), ""));
    return settings;
}
