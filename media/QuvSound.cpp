#include "media/QuvSound.h"

#include "core/LogLine.h"
#include "core/QuvGlobalState.h"
#include "media/AudioDeviceList.h"
#include "media/AudioOutputOptions.h"
#include "media/QuvSoundMixer.h"
#include "media/QuvSoundRequests.h"
#include "platform/StringUtils.h"
#include "platform/audio/AudioEngine.h"
#include "platform/win/WinApi.h"

#include <osgDB/FileUtils>

#include <atomic>
#include <memory>

namespace R = QuvSoundRequest;

namespace {

template <class Record>
std::unique_ptr<Record> take(quv::win::LPARAM lParam)
{
    return std::unique_ptr<Record>(reinterpret_cast<Record*>(lParam));
}

// Calls f with the mixer a request carries, then drops the poster's reference.
template <class F>
void withPostedMixer(quv::win::LPARAM lParam, F&& f)
{
    auto* mixer = reinterpret_cast<QuvSoundMixer*>(lParam);
    if (!mixer)
        return;
    osg::ref_ptr<QuvSoundMixer> held = mixer;
    mixer->unref();
    f(*mixer);
}

} // namespace

QuvSound& QuvSound::get()
{
    static QuvSound sound;
    return sound;
}

QuvSound::~QuvSound() { stop(); }

std::uint32_t QuvSound::nextOperationSet()
{
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t set = ++last;
    // 0 means "now": a counter that wrapped skips it.
    return set ? set : ++last;
}

// ---- Main thread -------------------------------------------------------------

void QuvSound::playSound(const std::string& file, int mode)
{
    if (!start())
        return;
    auto* record = new R::PlayRecord{mode, file, nullptr};
    if (!post(R::Play, 0, reinterpret_cast<quv::win::LPARAM>(record)))
    {
        delete record;
        return;
    }
    if (mode == 4)
        sync();
}

void QuvSound::stopAll() { post(R::Stop, 0, 0); }

void QuvSound::clearCache() { post(R::ClearCache, 0, 0); }

void QuvSound::clearFileCache(const std::string& file)
{
    auto* record = new R::DropFileRecord{file};
    if (!post(R::DropFile, 0, reinterpret_cast<quv::win::LPARAM>(record)))
        delete record;
}

void QuvSound::sync()
{
    R::BarrierRecord barrier;
    if (post(R::Barrier, 0, reinterpret_cast<quv::win::LPARAM>(&barrier)))
        barrier.reached.block();
}

void QuvSound::close() { stop(); }

osg::ref_ptr<QuvSoundMixer> QuvSound::addMixer(QuvSoundMixer* parent, int device)
{
    R::AddMixerRecord record;
    record.device = AudioDeviceList::resolveDevice(device);
    record.parent = parent;
    if (!start() || !post(R::AddMixer, 0, reinterpret_cast<quv::win::LPARAM>(&record)))
        return nullptr;
    sync();
    return record.result;
}

// ---- Any thread --------------------------------------------------------------

bool QuvSound::post(quv::win::UINT message, quv::win::WPARAM wParam, quv::win::LPARAM lParam)
{
    quv::win::HWND window = getWindow();
    return window && quv::win::PostMessage(window, message, wParam, lParam);
}

bool QuvSound::postMixer(quv::win::UINT message, quv::win::WPARAM wParam, QuvSoundMixer* mixer)
{
    mixer->ref();
    if (post(message, wParam, reinterpret_cast<quv::win::LPARAM>(mixer)))
        return true;
    mixer->unref_nodelete();
    return false;
}

// ---- Sound thread ------------------------------------------------------------

quv::win::LRESULT QuvSound::handleMessage(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                          quv::win::LPARAM lParam)
{
    switch (message)
    {
    case quv::win::WM_CLOSE:
        releaseAll();
        return MessageWindow::handleMessage(window, message, wParam, lParam);
    case R::Play:
        if (auto record = take<R::PlayRecord>(lParam))
            playFile(record->file, record->mode, record->mixer.get());
        return 1;
    case R::Stop:
        if (!lParam)
            stopAllWaves();
        else if (wParam == R::kEndLoops)
            withPostedMixer(lParam, [](QuvSoundMixer& m) { m.exitLoops(); });
        else
            withPostedMixer(lParam, [](QuvSoundMixer& m) { m.stopVoices(); });
        return 1;
    case R::ClearCache: clearWaveCache(); return 1;
    case R::DropFile:
        if (auto record = take<R::DropFileRecord>(lParam))
            dropWave(record->file);
        return 1;
    case R::AddMixer:
        if (auto* record = reinterpret_cast<R::AddMixerRecord*>(lParam))
            record->result = createMixer(record->parent.get(), record->device);
        return 1;
    case R::MixerVolume:
        withPostedMixer(lParam, [wParam](QuvSoundMixer& m) { m.applyVolume(static_cast<std::uint32_t>(wParam)); });
        return 1;
    case R::MixerPitch: withPostedMixer(lParam, [](QuvSoundMixer& m) { m.applyPitch(); }); return 1;
    case R::MixerPause: withPostedMixer(lParam, [](QuvSoundMixer& m) { m.applyPaused(); }); return 1;
    case R::MixerDetach: withPostedMixer(lParam, [](QuvSoundMixer& m) { m.detach(); }); return 1;
    case R::Barrier:
        if (auto* barrier = reinterpret_cast<R::BarrierRecord*>(lParam))
            barrier->reached.release();
        return 1;
    case R::MixerFilter:
        if (auto record = take<R::FilterRecord>(lParam))
            record->mixer->applyFilter(record->parameters);
        return 1;
    case R::MixerChannelVolumes:
        withPostedMixer(lParam, [](QuvSoundMixer& m) { m.applyChannelVolumes(); });
        return 1;
    case R::VoiceEnded: voiceEnded(static_cast<std::uint64_t>(lParam)); return 1;
    default: return MessageWindow::handleMessage(window, message, wParam, lParam);
    }
}

bool QuvSound::createEngine()
{
    if (!_engine)
    {
        _engine = quv::audio::AudioEngine::create(audioOutputSettings());
        if (!_engine)
        {
            quv::logLine(osg::FATAL, "** ERROR: Failed to create XAudio2 engine");
            return false;
        }
    }
    if (_rootMixer)
        return true;
    quv::audio::MasteringVoice* master = nullptr;
    const quv::audio::Result result = _engine->createMasteringVoice(master, 0, 0, 0, 0);
    if (quv::audio::failed(result))
    {
        if (!_masteringErrorReported)
        {
            _masteringErrorReported = true;
            quv::logLine(osg::FATAL, quv::format("** ERROR: Failed to create XAudio2 mastering voice (0x%x).",
                                                 static_cast<unsigned>(result)));
            quv::logLine(osg::FATAL, "          Default audio device is not configured in Windows Control Panel.");
        }
        _engine.reset();
        return false;
    }
    _rootMixer = new QuvSoundMixer(_engine, master, nullptr, 0);
    quv::audio::DeviceDetails details;
    if (!quv::audio::failed(_engine->getDeviceDetails(0, details)))
        _deviceMixers[details.id] = _rootMixer;
    return true;
}

void QuvSound::playFile(const std::string& file, int mode, QuvSoundMixer* mixer)
{
    if (!createEngine())
        return;
    auto cached = _waves.find(file);
    if (cached != _waves.end())
    {
        osg::ref_ptr<XAudio2Wave> wave = cached->second;
        playWave(*wave, mode, mixer);
        return;
    }
    if (mode != 0 && mode != 1 && mode != 4)
        return;
    const std::string path = osgDB::findDataFile(file);
    if (path.empty())
    {
        quv::logLine(osg::FATAL, "** ERROR: Failed to find sound file: " + file);
        return;
    }
    osg::ref_ptr<XAudio2Wave> wave = new XAudio2Wave;
    if (!wave->load(path))
    {
        quv::logLine(osg::FATAL, "** ERROR: Failed to load sound file: " + file);
        return;
    }
    _waves[file] = wave;
    QuvGlobalState::get().addCapturedResource(path);
    playWave(*wave, mode, mixer);
}

void QuvSound::playWave(XAudio2Wave& wave, int mode, QuvSoundMixer* mixer)
{
    if (!mixer)
        mixer = _rootMixer.get();
    switch (mode)
    {
    case 0: wave.play(_engine, mixer, 0); break;
    case 1: wave.play(_engine, mixer, -1); break;
    case 2: wave.stop(mixer); break;
    case 5: wave.exitLoop(mixer); break;
    default: break;
    }
}

void QuvSound::stopAllWaves()
{
    for (auto& entry : _waves)
        entry.second->stop(nullptr);
}

void QuvSound::clearWaveCache()
{
    for (auto it = _waves.begin(); it != _waves.end();)
    {
        it->second->releaseIdleVoices();
        if (it->second->hasActiveVoices())
            ++it;
        else
            it = _waves.erase(it);
    }
}

void QuvSound::dropWave(const std::string& file)
{
    auto found = _waves.find(file);
    if (found == _waves.end())
        return;
    found->second->releaseIdleVoices();
    if (!found->second->hasActiveVoices())
        _waves.erase(found);
}

osg::ref_ptr<QuvSoundMixer> QuvSound::createMixer(QuvSoundMixer* parent, int device)
{
    if (!createEngine())
        return nullptr;
    if (!parent)
        parent = createMasteringVoice(device);
    const quv::audio::VoiceDetails top = parent->topMost()->voice()->getVoiceDetails();
    quv::audio::SubmixVoice* submix = nullptr;
    if (quv::audio::failed(_engine->createSubmixVoice(submix, top.inputChannels, top.inputSampleRate,
                                                      quv::audio::kVoiceUseFilter, 0)))
    {
        quv::logLine(osg::FATAL, "** ERROR Failed to create sound mixer");
        return nullptr;
    }
    return new QuvSoundMixer(_engine, submix, parent, 0);
}

QuvSoundMixer* QuvSound::createMasteringVoice(int device)
{
    const std::string id = AudioDeviceList::get().getDeviceId(device);
    if (id.empty())
        return _rootMixer.get();
    const unsigned count = _engine->getDeviceCount();
    int match = -1;
    for (unsigned index = 0; index < count; ++index)
    {
        quv::audio::DeviceDetails details;
        if (!quv::audio::failed(_engine->getDeviceDetails(index, details)) && details.id == id)
            match = static_cast<int>(index);
    }
    if (match < 0)
        return _rootMixer.get();
    auto known = _deviceMixers.find(id);
    if (known != _deviceMixers.end())
        return known->second.get();
    quv::audio::MasteringVoice* master = nullptr;
    if (quv::audio::failed(_engine->createMasteringVoice(master, 0, 0, 0, static_cast<unsigned>(match))))
    {
        quv::logLine(osg::FATAL,
                     "** ERROR: Failed to create XAudio2 mastering voice for device " + std::to_string(device));
        return _rootMixer.get();
    }
    osg::ref_ptr<QuvSoundMixer> mixer = new QuvSoundMixer(_engine, master, nullptr, static_cast<unsigned>(match));
    _deviceMixers[id] = mixer;
    return mixer.get();
}

void QuvSound::voiceEnded(std::uint64_t serial)
{
    // An instance freed since its buffer ended is not found: the notice is dropped.
    if (XAudio2VoiceInstance* voice = XAudio2VoiceInstance::find(serial))
        voice->wave()->voiceEnded(voice);
}

void QuvSound::releaseAll()
{
    _waves.clear();
    _rootMixer = nullptr;
    _deviceMixers.clear();
    _engine.reset();
}
