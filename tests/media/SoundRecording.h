#pragma once
// The sound engine's tests play through two null devices that write what they
// play to "out1.wav" and "out2.wav" in the engine's working folder. A test
// plays, waits, closes the sound engine (which completes the files) and
// measures the recordings.

#include "media/QuvSound.h"
#include "platform/Thread.h"
#include "tests/support/AudioSignals.h"

#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <utility>
#include <vector>

namespace quvtest {

// quvcore.cfg of the tests: two null devices, each writing its file.
inline const char* nullDeviceConfiguration()
{
    return "quv.audio.output = null\n"
           "quv.audio.null_devices = 2\n"
           "quv.audio.null_wav_1 = out1.wav\n"
           "quv.audio.null_wav_2 = out2.wav\n";
}

constexpr unsigned kDeviceRate = 48000;

// What one null device recorded, as stereo frames.
class Recording
{
public:
    // Reads "out<device>.wav" of the folder; call after the sound engine was
    // closed. A device that was never opened wrote no file: its recording is empty.
    explicit Recording(int device, const std::string& folder = ".")
    {
        unsigned channels = 0;
        unsigned rate = 0;
        const std::string path = folder + "/out" + std::to_string(device) + ".wav";
        if (!std::ifstream(path))
            return;
        _samples = readPcm16File(path, channels, rate);
        EXPECT_EQ(2u, channels);
        EXPECT_EQ(kDeviceRate, rate);
    }

    std::vector<float> channel(unsigned c) const { return channelOf(_samples, 2, c); }
    // Frames from..to (seconds after the first sounding frame) of a channel.
    std::vector<float> window(unsigned c, double from, double to) const
    {
        const std::vector<float> all = channel(c);
        const std::size_t begin = std::min(all.size(), onset() + static_cast<std::size_t>(from * kDeviceRate));
        const std::size_t end = std::min(all.size(), onset() + static_cast<std::size_t>(to * kDeviceRate));
        return std::vector<float>(all.begin() + begin, all.begin() + end);
    }
    // The first frame whose left sample is louder than the threshold; the
    // frame count when none is.
    std::size_t onset(float threshold = 0.01f) const
    {
        const std::vector<float> left = channel(0);
        for (std::size_t f = 0; f < left.size(); ++f)
            if (std::fabs(left[f]) > threshold)
                return f;
        return left.size();
    }
    // Seconds from the first to the last sounding frame; 0 when silent.
    double soundingSeconds(float threshold = 0.01f) const
    {
        const std::vector<float> left = channel(0);
        std::size_t last = left.size();
        while (last > 0 && std::fabs(left[last - 1]) <= threshold)
            --last;
        const std::size_t first = onset(threshold);
        return last > first ? static_cast<double>(last - first) / kDeviceRate : 0.0;
    }
    // The longest run of silence (seconds) between sounding frames.
    double longestInnerSilence(float threshold = 0.01f) const
    {
        const std::vector<float> left = channel(0);
        std::size_t best = 0;
        std::size_t run = 0;
        bool sounded = false;
        for (float sample : left)
        {
            if (std::fabs(sample) > threshold)
            {
                if (sounded)
                    best = std::max(best, run);
                sounded = true;
                run = 0;
            }
            else
                ++run;
        }
        return static_cast<double>(best) / kDeviceRate;
    }
    bool silent() const { return onset() == channel(0).size(); }

private:
    std::vector<float> _samples;
};

// Lets the null devices play for a while at real time.
inline void playFor(double seconds) { quv::platform::sleepSeconds(seconds); }

// Ends the sound thread, which completes the recordings.
inline void closeSound() { QuvSound::get().close(); }

} // namespace quvtest
