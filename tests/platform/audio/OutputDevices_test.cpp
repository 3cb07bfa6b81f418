// Which output devices each setting lists, in which order, and which is primary.

#include "platform/audio/AudioEngine.h"
#include "platform/audio/OutputDevices.h"

#include <gtest/gtest.h>

namespace {

using namespace quv::audio;

std::vector<std::string> ids(const std::vector<OutputDevice>& devices)
{
    std::vector<std::string> out;
    for (const OutputDevice& device : devices)
        out.push_back(device.details.id + (device.primary ? "*" : ""));
    return out;
}

TEST(OutputDevices, NullDevicesAreStereoAt48kHzWithTheirFiles)
{
    OutputSettings settings;
    settings.mode = OutputMode::Null;
    settings.nullDevices = 3;
    settings.nullWavPaths = {"", "two.wav"};
    const auto devices = listOutputDevices(settings);
    EXPECT_EQ((std::vector<std::string>{"null:1*", "null:2", "null:3"}), ids(devices));
    EXPECT_EQ("Null output 2", devices[1].details.name);
    EXPECT_EQ(2u, devices[1].details.channels);
    EXPECT_EQ(3u, devices[1].details.channelMask);
    EXPECT_EQ(48000u, devices[1].details.sampleRate);
    EXPECT_EQ("two.wav", devices[1].wavPath);
    EXPECT_EQ("", devices[2].wavPath);

    settings.nullDevices = 12;
    EXPECT_EQ(8u, listOutputDevices(settings).size());
    settings.nullDevices = 0;
    EXPECT_EQ(1u, listOutputDevices(settings).size());
}

TEST(OutputDevices, EachModeListsItsDevices)
{
    OutputSettings settings;
    settings.mode = OutputMode::Off;
    EXPECT_TRUE(listOutputDevices(settings).empty());
    EXPECT_EQ(nullptr, AudioEngine::create(settings));

    settings.mode = OutputMode::Alsa;
    const auto alsa = listOutputDevices(settings);
    ASSERT_FALSE(alsa.empty());
    EXPECT_EQ("default*", ids(alsa).front()) << "ALSA's default is primary whether it opens or not";
    for (const OutputDevice& device : alsa)
        EXPECT_EQ(OutputKind::Alsa, device.kind);

    settings.mode = OutputMode::Auto;
    const auto automatic = listOutputDevices(settings);
    if (alsaDefaultOpens())
        EXPECT_EQ(OutputKind::Null, automatic.back().kind);
    else
        EXPECT_EQ(std::vector<std::string>{"null:1*"}, ids(automatic)) << "no ALSA: the null device";
}

TEST(OutputDevices, TheEngineTakesThePrimaryFirst)
{
    std::vector<OutputDevice> devices = {manualDevice(1, 2, 48000), manualDevice(2, 1, 44100),
                                         manualDevice(3, 6, 48000)};
    devices[1].primary = true;
    EXPECT_EQ((std::vector<std::string>{"manual:2*", "manual:1", "manual:3"}), ids(engineDeviceOrder(devices)));
    EXPECT_EQ(0x3Fu, devices[2].details.channelMask);
    EXPECT_EQ(0x4u, devices[1].details.channelMask);
}

} // namespace
