#pragma once
// QuvSound: the engine-wide sound engine. It plays RIFF/WAVE files for
// scripts, without position, through mixers (QuvSoundMixer); the root mixer
// on the default device takes every request that names no mixer.
//
// Everything that starts, stops or routes a sound runs on the sound thread,
// the thread of this hidden message window. The main thread only posts
// requests (QuvSoundRequests.h) and, for the few synchronous ones, waits
// behind a barrier. A request is posted only while the window exists; without
// it the poster does nothing and a waiting caller returns at once.
//
// Files are cached under their name exactly as given (names that differ in
// case are two files), each with a pool of voices reused once a play ended.

#include "core/QuvMessageWindow.h"
#include "media/XAudio2Wave.h"

#include <osg/ref_ptr>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quv {
namespace audio {
class AudioEngine;
} // namespace audio
} // namespace quv
class QuvSoundMixer;

class QuvSound : public quv::MessageWindow
{
public:
    // The one sound engine, made on first use and destroyed at exit. Making it
    // starts no thread and no audio engine.
    static QuvSound& get();
    ~QuvSound() override;

    // ---- Main thread.

    // Starts the sound thread if needed and posts the play request into the
    // root mixer: mode 0 once, 1 looping, 2 stop the file's voices, 4 only
    // load (and wait until the load was tried), 5 end the loops; others nothing.
    void playSound(const std::string& file, int mode);
    // Stops every voice of every cached file (the thread is not started).
    void stopAll();
    // Drops the cached files that are not playing, and every file's idle voices.
    void clearCache();
    // The same for the one file of that name.
    void clearFileCache(const std::string& file);
    // Returns when every request posted before it was handled.
    void sync();
    // Ends the sound thread, releasing files, mixers and the audio engine.
    void close();
    // A new submix under the parent, or under the mixer of the device (a
    // negative number: "quv.audio.device") when there is none; waits for it.
    // Null when no thread runs, the audio engine cannot be made, or
    // "** ERROR Failed to create sound mixer".
    osg::ref_ptr<QuvSoundMixer> addMixer(QuvSoundMixer* parent, int device);

    // ---- Any thread.

    // Posts a request; false when the window does not exist.
    bool post(quv::win::UINT message, quv::win::WPARAM wParam, quv::win::LPARAM lParam);
    // Posts a request carrying the mixer, with a reference that the sound
    // thread drops; false (and no reference kept) when not posted.
    bool postMixer(quv::win::UINT message, quv::win::WPARAM wParam, QuvSoundMixer* mixer);
    // A new operation set for changes to be committed together (1 first).
    static std::uint32_t nextOperationSet();

protected:
    std::u16string getClassName() const override { return u"QuvSound_MessageWindow"; }
    quv::win::LRESULT handleMessage(quv::win::HWND window, quv::win::UINT message, quv::win::WPARAM wParam,
                                    quv::win::LPARAM lParam) override;

private:
    QuvSound() = default;

    // ---- Sound thread.

    // Makes the audio engine and the root mixer when missing; false when
    // either cannot be made ("** ERROR: Failed to create XAudio2 engine" each
    // time; the mastering voice's failure once per process).
    bool createEngine();
    void playFile(const std::string& file, int mode, QuvSoundMixer* mixer);
    void playWave(XAudio2Wave& wave, int mode, QuvSoundMixer* mixer);
    void stopAllWaves();
    void clearWaveCache();
    void dropWave(const std::string& file);
    osg::ref_ptr<QuvSoundMixer> createMixer(QuvSoundMixer* parent, int device);
    // The device mixer of a listed device number; the root mixer for the
    // default device, a device the engine does not have, or one that fails.
    QuvSoundMixer* createMasteringVoice(int device);
    void voiceEnded(std::uint64_t serial);
    void releaseAll();

    std::map<std::string, osg::ref_ptr<XAudio2Wave>> _waves;
    osg::ref_ptr<QuvSoundMixer> _rootMixer;
    std::shared_ptr<quv::audio::AudioEngine> _engine;
    bool _masteringErrorReported = false;
    std::map<std::string, osg::ref_ptr<QuvSoundMixer>> _deviceMixers;
};
