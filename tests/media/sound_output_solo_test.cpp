// Where sound goes when it cannot go anywhere: output "off" refuses the audio
// engine on every request, ALSA without a default device reports the
// mastering voice's failure once; and the device a media player asks for.

#include "core/Quv.h"
#include "media/AudioDeviceList.h"
#include "media/QuvSound.h"
#include "platform/audio/OutputDevices.h"
#include "tests/support/EngineEnvironment.h"
#include "tests/support/NotifyCapture.h"

#include <gtest/gtest.h>

namespace {

const auto* const environment = quvtest::EngineEnvironment::install("quv.audio.null_devices = 2\n");

Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

TEST(SoundOutput, TheEngineStartsNoSoundThread)
{
    engine();
    EXPECT_FALSE(QuvSound::get().isRunning());
    QuvSound::get().stopAll();
    QuvSound::get().clearCache();
    EXPECT_FALSE(QuvSound::get().isRunning()) << "requests without a thread are dropped";
}

TEST(SoundOutput, OffRefusesTheEngineOnEveryRequest)
{
    engine().Option_Set("quv.audio.output", "off", false);
    quvtest::NotifyCapture log(osg::WARN);
    engine().Media_PlaySound("any.wav", 4);
    engine().Media_PlaySound("any.wav", 4);
    EXPECT_EQ(-1, engine().AddSoundMixer(-1, 0));
    EXPECT_EQ(3, log.countLine("** ERROR: Failed to create XAudio2 engine"));
    EXPECT_EQ(3u, log.lines().size());
    QuvSound::get().close();
}

TEST(SoundOutput, AlsaWithoutADefaultDeviceReportsTheMasteringVoiceOnce)
{
    if (quv::audio::alsaDefaultOpens())
        GTEST_SKIP() << "ALSA's default device opens here";
    engine().Option_Set("quv.audio.output", "alsa", false);
    quvtest::NotifyCapture log(osg::WARN);
    engine().Media_PlaySound("any.wav", 4);
    engine().Media_PlaySound("any.wav", 4);
    EXPECT_EQ(-1, engine().AddSoundMixer(-1, 0));
    const auto lines = log.lines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(0u, lines[0].rfind("** ERROR: Failed to create XAudio2 mastering voice (0x8007", 0)) << lines[0];
    EXPECT_EQ(").", lines[0].substr(lines[0].size() - 2));
    EXPECT_EQ("          Default audio device is not configured in Windows Control Panel.", lines[1]);
    QuvSound::get().close();
}

TEST(SoundOutput, PlayersGetTheListedDeviceOrTheDefault)
{
    engine().Option_Set("quv.audio.output", "null", false);
    quvtest::NotifyCapture log(osg::WARN);
    AudioDeviceList& devices = AudioDeviceList::get();
    EXPECT_EQ("", devices.outputFor(0));
    EXPECT_EQ("null:2", devices.outputFor(2));
    EXPECT_EQ("", devices.outputFor(3)) << "beyond the list";
    engine().Option_Set("quv.audio.device", "1", false);
    EXPECT_EQ("null:1", devices.outputFor(-1));
    EXPECT_TRUE(log.lines().empty());
}

TEST(SoundOutput, APlayerOnADeviceThatDoesNotOpenGetsTheDefault)
{
    if (quv::audio::alsaDefaultOpens())
        GTEST_SKIP() << "ALSA's default device opens here";
    engine().Option_Set("quv.audio.output", "alsa", false);
    quvtest::NotifyCapture log(osg::WARN);
    EXPECT_EQ("", AudioDeviceList::get().outputFor(1));
    EXPECT_EQ(std::vector<std::string>{"** WARNING: Invalid audio device specified (1), using default device"},
              log.lines());
    EXPECT_EQ("default", engine().Option_Get("quv.audio.device_1.guid", ""));
    EXPECT_EQ("1", engine().Option_Get("quv.audio.device_primary", ""));
}

} // namespace
