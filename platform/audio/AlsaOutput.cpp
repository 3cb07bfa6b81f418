#include "platform/audio/AlsaOutput.h"

#include "platform/audio/SampleFormat.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cmath>
#include <mutex>

namespace quv {
namespace audio {

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* openPcm(const std::string& name, int mode, int& error)
{
    silenceAlsaErrors();
    snd_pcm_t* pcm = nullptr;
    error = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, mode);
    return error < 0 ? nullptr : pcm;
}

} // namespace

void silenceAlsaErrors()
{
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&ignoreAlsaError); });
}

bool probeAlsaDevice(const std::string& name, unsigned& channels, unsigned& sampleRate)
{
    int error = 0;
    snd_pcm_t* pcm = openPcm(name, SND_PCM_NONBLOCK, error);
    if (!pcm)
        return false;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_malloc(&params);
    channels = 0;
    sampleRate = 0;
    if (params && snd_pcm_hw_params_any(pcm, params) >= 0)
    {
        unsigned wantedChannels = 2;
        if (snd_pcm_hw_params_set_channels_near(pcm, params, &wantedChannels) >= 0)
            channels = wantedChannels;
        unsigned wantedRate = 48000;
        if (snd_pcm_hw_params_set_rate_near(pcm, params, &wantedRate, nullptr) >= 0)
            sampleRate = wantedRate;
    }
    snd_pcm_hw_params_free(params);
    snd_pcm_close(pcm);
    return true;
}

AlsaOutput::~AlsaOutput()
{
    if (!_pcm)
        return;
    if (_configured)
        snd_pcm_drain(_pcm);
    snd_pcm_close(_pcm);
}

std::unique_ptr<AlsaOutput> AlsaOutput::open(const std::string& name, unsigned channels, unsigned sampleRate,
                                             Result& error)
{
    int code = 0;
    snd_pcm_t* pcm = openPcm(name, 0, code);
    if (!pcm)
    {
        error = resultFromErrno(-code);
        return nullptr;
    }
    std::unique_ptr<AlsaOutput> output(new AlsaOutput);
    output->_pcm = pcm;
    output->_channels = channels;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_alloca(&params);
    code = snd_pcm_hw_params_any(pcm, params);
    if (code >= 0)
        code = snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (code >= 0 && snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_FLOAT_LE) < 0)
    {
        output->_float = false;
        code = snd_pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16_LE);
    }
    if (code >= 0)
        code = snd_pcm_hw_params_set_channels(pcm, params, channels);
    if (code >= 0)
        code = snd_pcm_hw_params_set_rate(pcm, params, sampleRate, 0);
    snd_pcm_uframes_t period = sampleRate / 100;
    snd_pcm_uframes_t buffer = period * 4;
    if (code >= 0)
        code = snd_pcm_hw_params_set_period_size_near(pcm, params, &period, nullptr);
    if (code >= 0)
        code = snd_pcm_hw_params_set_buffer_size_near(pcm, params, &buffer);
    if (code >= 0)
        code = snd_pcm_hw_params(pcm, params);
    if (code < 0)
    {
        error = resultFromErrno(-code);
        return nullptr;
    }
    output->_configured = true;
    error = kOk;
    return output;
}

void AlsaOutput::write(const float* interleaved, unsigned frames)
{
    const void* data = interleaved;
    if (!_float)
    {
        _converted.resize(static_cast<std::size_t>(frames) * _channels);
        for (std::size_t i = 0; i < _converted.size(); ++i)
            _converted[i] = toPcm16(interleaved[i]);
        data = _converted.data();
    }
    const std::size_t frameBytes = (_float ? sizeof(float) : sizeof(short)) * _channels;
    const char* bytes = static_cast<const char*>(data);
    unsigned left = frames;
    while (left > 0)
    {
        snd_pcm_sframes_t written = snd_pcm_writei(_pcm, bytes, left);
        if (written < 0)
        {
            if (snd_pcm_recover(_pcm, static_cast<int>(written), 1) < 0)
                return;
            continue;
        }
        left -= static_cast<unsigned>(written);
        bytes += static_cast<std::size_t>(written) * frameBytes;
    }
}

} // namespace audio
} // namespace quv
