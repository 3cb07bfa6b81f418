// The script's filter turned into the voice graph's parameters.

#include "media/QuvSoundMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using quv::audio::FilterType;

struct FilterCase
{
    const char* name;
    QUV_AUDIO_FILTER_PARAMS script;
    FilterType type;
    float frequency;
    float oneOverQ;
};

QUV_AUDIO_FILTER_PARAMS params(int type, float frequency, float q)
{
    QUV_AUDIO_FILTER_PARAMS p;
    p.type = type;
    p.frequency = frequency;
    p.q = q;
    return p;
}

TEST(QuvSoundMixerFilter, ConvertsTypeFrequencyAndQ)
{
    const float k1000 = 2.0f * std::sin(1000.0f * 3.1415927f / 48000.0f);
    const FilterCase cases[] = {
        {"low pass", params(1, 1000.0f, 1.0f), FilterType::LowPass, k1000, 1.0f},
        {"band pass", params(2, 1000.0f, 2.0f), FilterType::BandPass, k1000, 0.5f},
        {"high pass", params(3, 1000.0f, 0.5f), FilterType::HighPass, k1000, 1.5f},
        {"notch", params(4, 1000.0f, 4.0f), FilterType::Notch, k1000, 0.25f},
        {"Q 0", params(1, 1000.0f, 0.0f), FilterType::LowPass, k1000, 1.5f},
        {"just below a sixth of the rate", params(1, 7999.0f, 1.0f), FilterType::LowPass,
         2.0f * std::sin(7999.0f * 3.1415927f / 48000.0f), 1.0f},
        {"a sixth of the rate", params(1, 8000.0f, 1.0f), FilterType::LowPass, 1.0f, 1.0f},
        {"negative frequency", params(1, -10.0f, 1.0f), FilterType::LowPass, 1.0f, 1.0f},
        {"type 0: neutral", params(0, 1000.0f, 4.0f), FilterType::LowPass, 1.0f, 1.0f},
        {"type 5: neutral", params(5, 1000.0f, 4.0f), FilterType::LowPass, 1.0f, 1.0f},
        {"NaN frequency", params(2, std::numeric_limits<float>::quiet_NaN(), 1.0f), FilterType::BandPass, 1.0f, 1.0f},
    };
    for (const FilterCase& c : cases)
    {
        const quv::audio::FilterParameters p = QuvSoundMixer::convertFilter(c.script, 48000);
        EXPECT_EQ(c.type, p.type) << c.name;
        EXPECT_FLOAT_EQ(c.frequency, p.frequency) << c.name;
        EXPECT_FLOAT_EQ(c.oneOverQ, p.oneOverQ) << c.name;
    }
}

} // namespace
