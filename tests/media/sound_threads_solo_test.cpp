// The main thread drives the sound engine hard while voices loop, end and
// report their ends on the mixing threads: plays, stops, mixer settings,
// mixer removals and cache clears in a fixed pseudo-random order. Run in the
// thread and address sanitizer builds, it checks the threads' hand-overs; in
// every build it checks that every ended voice was accounted for, and the
// engine shuts down with voices playing and notices pending.

#include "core/Quv.h"
#include "media/QuvAudioFilterParams.h"
#include "tests/media/SoundRecording.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <cstdio>
#include <random>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install(quvtest::nullDeviceConfiguration());

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

TEST(SoundThreads, MainThreadChangesWhileVoicesLoopAndEnd)
{
    const char* const files[] = {"t1.wav", "t2.wav", "t3.wav", "t4.wav"};
    for (int i = 0; i < 4; ++i)
        quvtest::writeToneFile(files[i], 200.0 + 100 * i, 0.05, 22050 + 11025 * (i % 2), 0.03 + 0.02 * i);

    std::vector<int> mixers;
    const int top = engine().AddSoundMixer(-1, 1);
    mixers.push_back(top);
    for (int i = 0; i < 3; ++i)
        mixers.push_back(engine().AddSoundMixer(mixers.back(), 0));
    mixers.push_back(engine().AddSoundMixer(-1, 2));
    for (int voice = 0; voice < 32; ++voice)
        engine().SoundMixer_PlaySound(mixers[voice % mixers.size()], files[voice % 4], 1);

    std::mt19937 random(40);
    auto pick = [&random](std::size_t count) { return static_cast<std::size_t>(random() % count); };
    for (int step = 0; step < 400; ++step)
    {
        const int mixer = mixers[pick(mixers.size())];
        const char* file = files[pick(4)];
        switch (pick(12))
        {
        case 0: engine().SoundMixer_PlaySound(mixer, file, static_cast<int>(pick(2))); break;
        case 1: engine().Media_PlaySound(file, 0); break;
        case 2: engine().SoundMixer_Stop(mixer); break;
        case 3: engine().SoundMixer_StopLoop(mixer); break;
        case 4: engine().SoundMixer_SetVolume(mixer, 0.1f * pick(10)); break;
        case 5: engine().SoundMixer_SetPitch(mixer, 0.5f + 0.25f * pick(6)); break;
        case 6: engine().SoundMixer_SetPaused(mixer, -1); break;
        case 7: engine().SoundMixer_SetChannelVolume(mixer, 1 + static_cast<int>(pick(3)), 0.5f); break;
        case 8:
        {
            QUV_AUDIO_FILTER_PARAMS filter;
            filter.type = static_cast<int>(pick(5));
            filter.frequency = 500.0f + 500.0f * pick(8);
            engine().SoundMixer_SetFilter(mixer, filter);
            break;
        }
        case 9:
            if (mixer != top)
            {
                engine().SoundMixer_Remove(mixer);
                mixers.erase(std::find(mixers.begin(), mixers.end(), mixer));
                mixers.push_back(engine().AddSoundMixer(mixers[pick(mixers.size())], 0));
            }
            break;
        case 10: engine().Object_ClearCache(4, pick(2) ? "" : file); break;
        default: engine().Media_PlaySound(file, 2); break;
        }
        if (step % 20 == 0)
            quvtest::playFor(0.005);
    }

    // Stopped everywhere, every voice's end comes back and the files can leave the cache.
    engine().Media_PlaySound("", 0);
    for (int mixer : mixers)
        engine().SoundMixer_Stop(mixer);
    for (const char* file : files)
        std::remove(file);
    quvtest::NotifyCapture log(osg::WARN);
    auto allGone = [&log, &files] {
        for (const char* file : files)
            if (!log.hasLine(std::string("** ERROR: Failed to find sound file: ") + file))
                return false;
        return true;
    };
    for (int attempt = 0; attempt < 200 && !allGone(); ++attempt)
    {
        quvtest::playFor(0.01);
        engine().Object_ClearCache(4, "");
        for (const char* file : files)
            if (!log.hasLine(std::string("** ERROR: Failed to find sound file: ") + file))
                engine().Media_PlaySound(file, 4);
    }
    EXPECT_TRUE(allGone());

    // Voices playing and ending while the engine shuts down.
    quvtest::writeToneFile("last.wav", 300.0, 0.05, 44100, 0.01);
    for (int voice = 0; voice < 32; ++voice)
        engine().SoundMixer_PlaySound(mixers[voice % mixers.size()], "last.wav", voice % 2);
}

} // namespace
