#include "media/QuvSoundMixer.h"

#include "media/QuvSound.h"
#include "media/QuvSoundRequests.h"
#include "media/XAudio2VoiceInstance.h"
#include "platform/audio/AudioEngine.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

} // namespace

QuvSoundMixer::QuvSoundMixer(std::shared_ptr<quv::audio::AudioEngine> engine, quv::audio::Voice* voice,
                             QuvSoundMixer* parent, unsigned deviceIndex)
    : _engine(std::move(engine)), _voice(voice), _parent(parent)
{
    const quv::audio::VoiceDetails details = voice->getVoiceDetails();
    _inputSampleRate = details.inputSampleRate;
    if (parent)
    {
        _channelMask = parent->_channelMask;
        _channelList = parent->_channelList;
    }
    else
    {
        quv::audio::DeviceDetails device;
        if (quv::audio::failed(_engine->getDeviceDetails(deviceIndex, device)) || device.channelMask == 0)
            device.channelMask = (1u << details.inputChannels) - 1;
        _channelMask = device.channelMask;
        for (unsigned bit = 0; bit < 32; ++bit)
            if (_channelMask & (1u << bit))
                _channelList.push_back(1u << bit);
    }
    _channelVolumes.reset(new std::atomic<float>[_channelList.size()]);
    for (std::size_t i = 0; i < _channelList.size(); ++i)
        _channelVolumes[i].store(1.0f);
    if (parent)
    {
        {
            std::lock_guard<std::mutex> lock(parent->_lock);
            parent->_children.push_back(this);
        }
        _effectivePitch = parent->_effectivePitch;
        _effectivePaused = parent->_effectivePaused;
        voice->setOutputVoices({parent->_voice});
    }
}

QuvSoundMixer::~QuvSoundMixer()
{
    detach();
    std::list<osg::ref_ptr<QuvSoundMixer>> children;
    {
        std::lock_guard<std::mutex> lock(_lock);
        children.swap(_children);
    }
    for (const osg::ref_ptr<QuvSoundMixer>& child : children)
        child->_parent = nullptr;
    children.clear();
    _voice->destroyVoice();
}

void QuvSoundMixer::Remove()
{
    if (post(QuvSoundRequest::MixerDetach, 0))
        QuvSound::get().sync();
    quv::Object::Remove();
}

void QuvSoundMixer::SetObjectActive(bool active)
{
    const bool before = pausedBySelf();
    _activeFlag.store(active);
    quv::Object::SetObjectActive(active);
    if (before != pausedBySelf())
        post(QuvSoundRequest::MixerPause, 0);
}

void QuvSoundMixer::playSound(const std::string& file, int mode)
{
    auto* record = new QuvSoundRequest::PlayRecord{mode, file, this};
    if (!QuvSound::get().post(QuvSoundRequest::Play, 0, reinterpret_cast<quv::win::LPARAM>(record)))
    {
        delete record;
        return;
    }
    if (mode == 4)
        QuvSound::get().sync();
}

void QuvSoundMixer::stop() { post(QuvSoundRequest::Stop, 0); }

void QuvSoundMixer::stopLoop() { post(QuvSoundRequest::Stop, QuvSoundRequest::kEndLoops); }

void QuvSoundMixer::setPaused(bool paused)
{
    if (_paused.exchange(paused) != paused)
        post(QuvSoundRequest::MixerPause, 0);
}

void QuvSoundMixer::setVolume(float volume)
{
    if (_volume.exchange(volume) != volume)
        post(QuvSoundRequest::MixerVolume, quv::audio::kCommitNow);
}

void QuvSoundMixer::setPitch(float pitch)
{
    if (_pitch.exchange(pitch) != pitch)
        post(QuvSoundRequest::MixerPitch, 0);
}

void QuvSoundMixer::setChannelVolume(unsigned mask, float volume)
{
    bool changed = false;
    for (std::size_t i = 0; i < _channelList.size(); ++i)
        if ((_channelList[i] & mask) && _channelVolumes[i].exchange(volume) != volume)
            changed = true;
    if (changed)
        post(QuvSoundRequest::MixerChannelVolumes, 0);
}

float QuvSoundMixer::getChannelVolume(unsigned mask) const
{
    for (std::size_t i = 0; i < _channelList.size(); ++i)
        if (_channelList[i] & mask)
            return _channelVolumes[i].load();
    return 0.0f;
}

void QuvSoundMixer::setFilter(const QUV_AUDIO_FILTER_PARAMS& filter)
{
    if (filter.type == _filter.type && filter.frequency == _filter.frequency && filter.q == _filter.q)
        return;
    _filter = filter;
    auto* record = new QuvSoundRequest::FilterRecord{this, convertFilter(filter, _inputSampleRate)};
    if (!QuvSound::get().post(QuvSoundRequest::MixerFilter, quv::audio::kCommitNow,
                              reinterpret_cast<quv::win::LPARAM>(record)))
        delete record;
}

void QuvSoundMixer::prepareRemove(std::vector<int>& ids)
{
    QuvSound::get().sync();
    collectIds(ids);
}

void QuvSoundMixer::collectIds(std::vector<int>& ids)
{
    {
        std::lock_guard<std::mutex> lock(_lock);
        for (const osg::ref_ptr<QuvSoundMixer>& child : _children)
            child->collectIds(ids);
    }
    ids.push_back(GetID());
}

quv::audio::FilterParameters QuvSoundMixer::convertFilter(const QUV_AUDIO_FILTER_PARAMS& filter,
                                                          unsigned sampleRate)
{
    using quv::audio::FilterType;
    quv::audio::FilterParameters parameters;
    switch (filter.type)
    {
    case 1: parameters.type = FilterType::LowPass; break;
    case 2: parameters.type = FilterType::BandPass; break;
    case 3: parameters.type = FilterType::HighPass; break;
    case 4: parameters.type = FilterType::Notch; break;
    default: return quv::audio::FilterParameters(); // the neutral setting
    }
    // The integer part of f * 6 below the rate; a negative f counts as huge.
    const double scaled = static_cast<double>(filter.frequency) * 6.0;
    if (scaled >= 0.0 && scaled < sampleRate)
    {
        const float coefficient = 2.0f * std::sin(filter.frequency * kPi / static_cast<float>(sampleRate));
        parameters.frequency = std::min(1.0f, std::max(0.0f, coefficient));
    }
    else
        parameters.frequency = 1.0f;
    if (filter.q == 0.0f)
        parameters.oneOverQ = 1.5f;
    else
        parameters.oneOverQ = std::min(1.5f, std::max(0.0f, 1.0f / filter.q));
    return parameters;
}

// ---- Sound thread ---------------------------------------------------------------

QuvSoundMixer* QuvSoundMixer::topMost()
{
    QuvSoundMixer* top = this;
    while (top->_parent)
        top = top->_parent;
    return top;
}

void QuvSoundMixer::addVoice(XAudio2VoiceInstance* voice)
{
    std::lock_guard<std::mutex> lock(_lock);
    _voices.insert(voice);
    quv::audio::SourceVoice* source = voice->voice();
    if (!source)
        return;
    source->setOutputVoices({_voice});
    source->setFrequencyRatio(_effectivePitch);
    if (!_effectivePaused && voice->stopped)
    {
        voice->stopped = false;
        source->start();
    }
}

void QuvSoundMixer::removeVoice(XAudio2VoiceInstance* voice)
{
    osg::ref_ptr<XAudio2VoiceInstance> held = voice;
    std::lock_guard<std::mutex> lock(_lock);
    _voices.erase(held);
}

template <class F>
void QuvSoundMixer::forSubtree(F&& f)
{
    std::lock_guard<std::mutex> lock(_lock);
    f(*this);
    for (const osg::ref_ptr<QuvSoundMixer>& child : _children)
        child->forSubtree(f);
}

template <class F>
void QuvSoundMixer::inOneOperationSet(F&& f)
{
    const std::uint32_t set = QuvSound::nextOperationSet();
    f(set);
    _engine->commitChanges(set);
}

void QuvSoundMixer::applyVolume(std::uint32_t operationSet) { _voice->setVolume(_volume.load(), operationSet); }

void QuvSoundMixer::applyPitch()
{
    inOneOperationSet([this](std::uint32_t set) {
        forSubtree([set](QuvSoundMixer& mixer) {
            mixer._effectivePitch = mixer._pitch.load() * (mixer._parent ? mixer._parent->_effectivePitch : 1.0f);
            for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : mixer._voices)
                if (voice->voice())
                    voice->voice()->setFrequencyRatio(mixer._effectivePitch, set);
        });
    });
}

void QuvSoundMixer::applyPaused()
{
    inOneOperationSet([this](std::uint32_t set) {
        forSubtree([set](QuvSoundMixer& mixer) {
            const bool paused = mixer.pausedBySelf() || (mixer._parent && mixer._parent->_effectivePaused);
            mixer._effectivePaused = paused;
            for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : mixer._voices)
            {
                quv::audio::SourceVoice* source = voice->voice();
                if (!source || voice->stopped == paused)
                    continue;
                voice->stopped = paused;
                if (paused)
                    source->stop(0, set);
                else
                    source->start(0, set);
            }
        });
    });
}

void QuvSoundMixer::applyChannelVolumes()
{
    if (_channelList.empty())
        return;
    std::vector<float> volumes(_channelList.size());
    for (std::size_t i = 0; i < volumes.size(); ++i)
        volumes[i] = _channelVolumes[i].load();
    _voice->setChannelVolumes(static_cast<unsigned>(volumes.size()), volumes.data());
}

void QuvSoundMixer::applyFilter(const quv::audio::FilterParameters& parameters)
{
    _voice->setFilterParameters(parameters);
}

void QuvSoundMixer::exitLoops()
{
    inOneOperationSet([this](std::uint32_t set) {
        forSubtree([set](QuvSoundMixer& mixer) {
            for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : mixer._voices)
                if (voice->voice())
                    voice->voice()->exitLoop(set);
        });
    });
}

void QuvSoundMixer::stopVoices()
{
    VoiceSet taken;
    inOneOperationSet([this, &taken](std::uint32_t set) {
        forSubtree([set, &taken](QuvSoundMixer& mixer) {
            for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : mixer._voices)
            {
                if (quv::audio::SourceVoice* source = voice->voice())
                {
                    if (!voice->stopped)
                    {
                        voice->stopped = true;
                        source->stop(0, set);
                    }
                    source->flushSourceBuffers();
                }
                voice->mixer = nullptr;
            }
            taken.insert(mixer._voices.begin(), mixer._voices.end());
            mixer._voices.clear();
        });
    });
    // The first flush may have come while the voice still played, which keeps
    // the buffer playing; this one follows the stop.
    for (const osg::ref_ptr<XAudio2VoiceInstance>& voice : taken)
        if (voice->voice())
            voice->voice()->flushSourceBuffers();
}

void QuvSoundMixer::detach()
{
    stopVoices();
    _voice->setOutputVoices({});
    // Released when detach is done: it may hold the last reference.
    osg::ref_ptr<QuvSoundMixer> leaving;
    if (QuvSoundMixer* parent = _parent)
    {
        std::lock_guard<std::mutex> lock(parent->_lock);
        for (auto it = parent->_children.begin(); it != parent->_children.end(); ++it)
            if (it->get() == this)
            {
                leaving.swap(*it);
                parent->_children.erase(it);
                break;
            }
        _parent = nullptr;
    }
}

bool QuvSoundMixer::post(unsigned message, std::uintptr_t wParam)
{
    return QuvSound::get().postMixer(message, wParam, this);
}
