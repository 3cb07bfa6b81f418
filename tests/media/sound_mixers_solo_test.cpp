// The sound engine and its mixers, heard through two null devices: what the
// root mixer and submixes play, their volume, pitch, filter and pause, the
// play modes, devices, the cache, and the facade's mixer members.

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "media/QuvAudioFilterParams.h"
#include "media/QuvSoundMixer.h"
#include "tests/media/SoundRecording.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/RecordingClusterHandler.h"

#include <cstdio>
#include <fstream>

namespace {

using quvtest::Recording;

const auto* const environment = quvtest::EngineEnvironment::install(quvtest::nullDeviceConfiguration());

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

constexpr double kToneRms = 0.5 / 1.41421356;

class SoundMixers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        quvtest::writeToneFile("a440.wav", 440.0, 0.5, 44100, 1.0);
        quvtest::writeToneFile("short440.wav", 440.0, 0.5, 44100, 0.5);
        // 400 Hz: whole cycles in a 10 ms period, so two plays started a period or
        // two apart (two calls a busy machine mixes between) still add up in phase.
        quvtest::writeToneFile("quiet400.wav", 400.0, 0.25, 44100, 0.5);
        quvtest::writeToneFile("a660.wav", 660.0, 0.5, 44100, 1.0);
        // At the devices' rate: resampling would soften a high tone.
        quvtest::writeToneFile("a5000.wav", 5000.0, 0.5, quvtest::kDeviceRate, 0.5);
    }
    void TearDown() override { quvtest::closeSound(); }

    static int mixer(int parent = -1, int device = 0)
    {
        const int id = engine().AddSoundMixer(parent, device);
        EXPECT_GE(id, 0);
        return id;
    }
};

TEST_F(SoundMixers, RootPlayIsTheToneOnBothChannelsOfTheDefaultDevice)
{
    engine().Media_PlaySound("a440.wav", 0);
    quvtest::playFor(1.3);
    quvtest::closeSound();
    Recording first(1);
    for (unsigned c = 0; c < 2; ++c)
    {
        const auto tone = first.window(c, 0.05, 0.95);
        EXPECT_NEAR(kToneRms, quvtest::rms(tone), kToneRms * 0.02) << "channel " << c;
        EXPECT_NEAR(440.0, quvtest::peakFrequency(tone, quvtest::kDeviceRate, 400.0, 480.0, 0.5), 2.0);
    }
    EXPECT_NEAR(1.0, first.soundingSeconds(), 0.01);
    EXPECT_TRUE(Recording(2).silent());
}

TEST_F(SoundMixers, SubmixVolumeScalesWhatPlaysThroughIt)
{
    const int id = mixer();
    engine().SoundMixer_SetVolume(id, 0.5f);
    EXPECT_EQ(0.5f, engine().SoundMixer_GetVolume(id));
    engine().SoundMixer_PlaySound(id, "short440.wav", 0);
    quvtest::playFor(0.8);
    quvtest::closeSound();
    EXPECT_NEAR(kToneRms / 2, quvtest::rms(Recording(1).window(0, 0.05, 0.45)), kToneRms / 2 * 0.02);
}

TEST_F(SoundMixers, PitchMultipliesDownTheTree)
{
    const int parent = mixer();
    const int child = mixer(parent);
    engine().SoundMixer_SetPitch(parent, 2.0f);
    engine().SoundMixer_SetPitch(child, 0.5f);
    EXPECT_EQ(0.5f, engine().SoundMixer_GetPitch(child)) << "the own pitch, not the product";
    engine().SoundMixer_PlaySound(child, "short440.wav", 0);
    quvtest::playFor(0.8);
    engine().SoundMixer_SetPitch(parent, 1.0f);
    engine().SoundMixer_SetPitch(child, 2.0f);
    engine().SoundMixer_PlaySound(child, "a440.wav", 0);
    quvtest::playFor(0.8);
    quvtest::closeSound();

    Recording recording(1);
    const auto first = recording.window(0, 0.05, 0.45);
    EXPECT_NEAR(440.0, quvtest::peakFrequency(first, quvtest::kDeviceRate, 300.0, 1000.0, 1.0), 2.0);
    // The second play starts after the silence that follows the first.
    const std::vector<float> left = recording.channel(0);
    std::size_t second = recording.onset() + static_cast<std::size_t>(0.5 * quvtest::kDeviceRate);
    while (second < left.size() && std::fabs(left[second]) <= 0.01f)
        ++second;
    ASSERT_LT(second, left.size());
    const std::vector<float> fast(left.begin() + second + 2400, left.begin() + second + 21600);
    EXPECT_NEAR(880.0, quvtest::peakFrequency(fast, quvtest::kDeviceRate, 300.0, 1000.0, 1.0), 2.0);
    std::size_t end = left.size();
    while (end > second && std::fabs(left[end - 1]) <= 0.01f)
        --end;
    EXPECT_NEAR(0.5, static_cast<double>(end - second) / quvtest::kDeviceRate, 0.01) << "a 1 s file at ratio 2";
}

TEST_F(SoundMixers, FilterTypeOneCutsAboveItsFrequencyAndTypeZeroPasses)
{
    const int dry = mixer(-1, 1);
    const int filtered = mixer(-1, 2);
    QUV_AUDIO_FILTER_PARAMS lowPass;
    lowPass.type = 1;
    lowPass.frequency = 1000.0f;
    lowPass.q = 1.0f;
    engine().SoundMixer_SetFilter(filtered, lowPass);
    QUV_AUDIO_FILTER_PARAMS none;
    none.type = 0;
    none.frequency = 1000.0f;
    engine().SoundMixer_SetFilter(dry, none);
    QUV_AUDIO_FILTER_PARAMS read;
    engine().SoundMixer_GetFilter(filtered, read);
    EXPECT_EQ(1, read.type);
    EXPECT_EQ(1000.0f, read.frequency);
    engine().SoundMixer_PlaySound(dry, "a5000.wav", 0);
    engine().SoundMixer_PlaySound(filtered, "a5000.wav", 0);
    quvtest::playFor(0.8);
    quvtest::closeSound();

    const double level = quvtest::levelAt(Recording(1).window(0, 0.05, 0.45), 5000.0, quvtest::kDeviceRate);
    EXPECT_NEAR(0.5, level, 0.005) << "type 0 stays within 1 %";
    const auto cut = Recording(2).window(0, 0.05, 0.45);
    EXPECT_LE(quvtest::decibels(quvtest::levelAt(cut, 5000.0, quvtest::kDeviceRate) / level), -12.0);
}

TEST_F(SoundMixers, PausedParentSilencesAChildPausedOnItsOwnStaysSilent)
{
    const int parent = mixer();
    const int playing = mixer(parent);
    const int paused = mixer(parent);
    engine().SoundMixer_SetPaused(paused, 1);
    engine().SoundMixer_PlaySound(playing, "a440.wav", 1);
    engine().SoundMixer_PlaySound(paused, "a660.wav", 1);
    quvtest::playFor(0.4);
    engine().SoundMixer_SetPaused(parent, -1);
    EXPECT_EQ(1, engine().SoundMixer_GetPaused(parent));
    quvtest::playFor(0.4);
    engine().SoundMixer_SetPaused(parent, -1);
    EXPECT_EQ(0, engine().SoundMixer_GetPaused(parent));
    quvtest::playFor(0.4);
    quvtest::closeSound();

    Recording recording(1);
    EXPECT_GE(recording.longestInnerSilence(), 0.3) << "the parent's pause";
    const auto all = recording.channel(0);
    EXPECT_GT(recording.soundingSeconds(), 0.9) << "the tone came back";
    EXPECT_LT(quvtest::levelAt(all, 660.0, quvtest::kDeviceRate), 0.001) << "the paused child never played";
}

TEST_F(SoundMixers, OneStopRequestStopsEveryPlayOfTheFile)
{
    engine().Media_PlaySound("quiet400.wav", 1);
    engine().Media_PlaySound("quiet400.wav", 1);
    quvtest::playFor(0.4);
    engine().Media_PlaySound("quiet400.wav", 2);
    quvtest::playFor(0.4);
    quvtest::closeSound();
    Recording recording(1);
    EXPECT_NEAR(0.5, quvtest::levelAt(recording.window(0, 0.05, 0.25), 400.0, quvtest::kDeviceRate), 0.02)
        << "two voices";
    EXPECT_LT(recording.soundingSeconds(), 0.6);
}

TEST_F(SoundMixers, EndingTheLoopLetsThePassPlayingFinish)
{
    engine().Media_PlaySound("short440.wav", 1);
    quvtest::playFor(0.75); // in the second pass
    engine().Media_PlaySound("short440.wav", 5);
    quvtest::playFor(0.8);
    quvtest::closeSound();
    EXPECT_NEAR(1.0, Recording(1).soundingSeconds(), 0.01);
}

TEST_F(SoundMixers, MixerOnTheSecondDeviceFillsOnlyTheSecondFile)
{
    engine().SoundMixer_PlaySound(mixer(-1, 2), "short440.wav", 0);
    // Listed by the mixer's device lookup.
    EXPECT_EQ("2", engine().Option_Get("quv.audio.device_count", ""));
    EXPECT_EQ("1", engine().Option_Get("quv.audio.device_primary", ""));
    EXPECT_EQ("null:2", engine().Option_Get("quv.audio.device_2.guid", ""));
    EXPECT_EQ("Null output 2", engine().Option_Get("quv.audio.device_2.name", ""));
    EXPECT_EQ("2", engine().Option_Get("quv.audio.device_2.channel_count", ""));
    EXPECT_EQ("3", engine().Option_Get("quv.audio.device_2.channel_mask", ""));
    quvtest::playFor(0.8);
    quvtest::closeSound();
    EXPECT_TRUE(Recording(1).silent());
    EXPECT_NEAR(kToneRms, quvtest::rms(Recording(2).window(0, 0.05, 0.45)), kToneRms * 0.02);
}

TEST_F(SoundMixers, DeviceFromTheOptionWhenTheNumberIsNegative)
{
    engine().Option_Set("quv.audio.device", "2", false);
    engine().SoundMixer_PlaySound(mixer(-1, -1), "short440.wav", 0);
    quvtest::playFor(0.8);
    quvtest::closeSound();
    EXPECT_TRUE(Recording(1).silent());
    EXPECT_FALSE(Recording(2).silent());
}

TEST_F(SoundMixers, PlayingFileSurvivesACacheClearAndAStoppedOneLeaves)
{
    quvtest::writeToneFile("gone.wav", 440.0, 0.5, 44100, 0.2);
    engine().Media_PlaySound("gone.wav", 1);
    engine().Media_PlaySound("gone.wav", 4);
    std::remove("gone.wav");
    quvtest::NotifyCapture log(osg::WARN);
    engine().Object_ClearCache(4, "");
    engine().Media_PlaySound("gone.wav", 4);
    EXPECT_FALSE(log.hasLine("** ERROR: Failed to find sound file: gone.wav")) << "still cached";
    engine().Media_PlaySound("gone.wav", 2);
    // The stop's end reaches the sound thread within a few mixing periods.
    for (int attempt = 0; attempt < 100 && !log.hasLine("** ERROR: Failed to find sound file: gone.wav");
         ++attempt)
    {
        quvtest::playFor(0.02);
        engine().Object_ClearCache(4, "gone.wav");
        engine().Media_PlaySound("gone.wav", 4);
    }
    EXPECT_EQ(1, log.countLine("** ERROR: Failed to find sound file: gone.wav"));
}

TEST_F(SoundMixers, NamesDifferingInCaseAreTwoFiles)
{
    quvtest::writeToneFile("Tone.wav", 440.0, 0.5, 44100, 0.2);
    quvtest::NotifyCapture log(osg::WARN);
    engine().Media_PlaySound("Tone.wav", 4);
    engine().Media_PlaySound("TONE.wav", 4);
    EXPECT_EQ(1, log.countLine("** ERROR: Failed to find sound file: TONE.wav"));
    EXPECT_EQ(0, log.countLine("** ERROR: Failed to find sound file: Tone.wav"));
}

TEST_F(SoundMixers, FailuresOfFilesAndFormatsAreLogged)
{
    std::ofstream("broken.wav") << "not a wave file";
    std::ofstream("adpcm.wav", std::ios::binary) << quvtest::riffWave(
        quvtest::chunk("fmt ", quvtest::text(quvtest::formatBlock(1, 8000, 4, 2))) + quvtest::chunk("data", "abcd"));
    quvtest::NotifyCapture log(osg::WARN);
    engine().Media_PlaySound("missing.wav", 0);
    engine().Media_PlaySound("broken.wav", 0);
    engine().Media_PlaySound("broken.wav", 0);
    engine().Media_PlaySound("adpcm.wav", 0);
    engine().Media_PlaySound("adpcm.wav", 0);
    engine().Media_PlaySound("never.wav", 2);
    engine().Media_PlaySound("never.wav", 5);
    engine().Media_PlaySound("adpcm.wav", 4);
    EXPECT_EQ((std::vector<std::string>{"** ERROR: Failed to find sound file: missing.wav",
                                        "** ERROR: Failed to load sound file: broken.wav",
                                        "** ERROR: Failed to load sound file: broken.wav",
                                        "** ERROR: Failed to play sound file", "** ERROR: Failed to play sound file"}),
              log.lines());
}

TEST_F(SoundMixers, MixerMembersAnswerForTheirIdsOnly)
{
    const int id = mixer();
    EXPECT_EQ(2, engine().SoundMixer_GetChannelCount(id));
    EXPECT_EQ(3, engine().SoundMixer_GetChannelMask(id));
    engine().SoundMixer_SetChannelVolume(id, 2, 0.25f);
    EXPECT_EQ(1.0f, engine().SoundMixer_GetChannelVolume(id, 3)) << "the left channel's";
    EXPECT_EQ(0.25f, engine().SoundMixer_GetChannelVolume(id, 2));
    EXPECT_EQ(0.0f, engine().SoundMixer_GetChannelVolume(id, 4));
    engine().SoundMixer_SetPaused(id, 5);
    EXPECT_EQ(1, engine().SoundMixer_GetPaused(id));
    engine().SoundMixer_SetPaused(id, -1);
    EXPECT_EQ(0, engine().SoundMixer_GetPaused(id));

    const int unknown = id + 100;
    engine().SoundMixer_SetVolume(unknown, 0.5f);
    QUV_AUDIO_FILTER_PARAMS filter;
    filter.type = 3;
    engine().SoundMixer_GetFilter(unknown, filter);
    EXPECT_EQ(0, filter.type);
    EXPECT_EQ(0.0f, engine().SoundMixer_GetVolume(unknown));
    EXPECT_EQ(0, engine().SoundMixer_GetChannelCount(unknown));
    EXPECT_FALSE(engine().SoundMixer_Remove(unknown));
    EXPECT_GE(engine().AddSoundMixer(unknown, 0), 0) << "an unknown parent: under the device's mixer";
}

TEST_F(SoundMixers, RemovingAParentRemovesItsSubtreeChildrenFirst)
{
    osg::ref_ptr<quvtest::RecordingClusterHandler> cluster = new quvtest::RecordingClusterHandler;
    const int top = mixer();
    const int child = mixer(top);
    const int grandchild = mixer(child);
    const int sibling = mixer(top);
    engine().SoundMixer_PlaySound(grandchild, "a440.wav", 1);
    engine().Cluster_SetHandler(cluster.get());
    EXPECT_TRUE(engine().SoundMixer_Remove(top));
    engine().Cluster_SetHandler(nullptr);
    std::vector<unsigned> removed;
    for (const auto& report : cluster->removed)
    {
        EXPECT_EQ(27u, report.type);
        removed.push_back(report.id);
    }
    EXPECT_EQ((std::vector<unsigned>{unsigned(grandchild), unsigned(child), unsigned(sibling), unsigned(top)}),
              removed);
    for (int id : {top, child, grandchild, sibling})
        EXPECT_FALSE(QuvEngineState::get().context().soundMixers.valid(id));
    EXPECT_EQ(grandchild, engine().AddSoundMixer(-1, 0)) << "the oldest freed id first";
    quvtest::playFor(0.2);
    quvtest::closeSound();
    EXPECT_LT(Recording(1).soundingSeconds(), 0.1) << "the removed mixer's sound stopped";
}

TEST_F(SoundMixers, MixerAtHalfVolumeBesideTheRoot)
{
    const int id = mixer();
    engine().SoundMixer_SetVolume(id, 0.5f);
    engine().SoundMixer_PlaySound(id, "a440.wav", 0);
    engine().Media_PlaySound("a660.wav", 0);
    EXPECT_EQ(0.5f, engine().SoundMixer_GetVolume(id));
    quvtest::playFor(1.3);
    quvtest::closeSound();
    const auto both = Recording(1).window(0, 0.05, 0.95);
    const double low = quvtest::levelAt(both, 440.0, quvtest::kDeviceRate);
    const double high = quvtest::levelAt(both, 660.0, quvtest::kDeviceRate);
    EXPECT_NEAR(0.5, low / high, 0.01);
}

TEST_F(SoundMixers, SettingUpdateDevicesPublishesNothingNewOnceListed)
{
    EXPECT_EQ("", engine().Option_Get("quv.audio.device_count", "")) << "nothing listed yet";
    engine().Option_Set("quv.audio.update_devices", "1", true);
    EXPECT_EQ("2", engine().Option_Get("quv.audio.device_count", ""));
    engine().Option_Set("quv.audio.device_count", "7", false);
    engine().Option_Set("quv.audio.update_devices", "1", true);
    EXPECT_EQ("7", engine().Option_Get("quv.audio.device_count", ""));
}

} // namespace
