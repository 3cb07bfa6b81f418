// One 10 ms mixing period of the voice graph: 8, 64 and 256 looping source
// voices (16-bit stereo at 44.1 kHz, resampled to the 48 kHz device) through
// two levels of filtered submixes (four under one) into a manual device.
// "realtime_factor" is the period's length over the time it took to mix.

#include "platform/audio/AudioEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace quv::audio;

constexpr unsigned kDeviceRate = 48000;
constexpr unsigned kFileRate = 44100;

std::vector<std::uint8_t> stereoFormat()
{
    std::vector<std::uint8_t> block(16);
    auto put = [&block](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    put(0, 1, 2);
    put(2, 2, 2);
    put(4, kFileRate, 4);
    put(8, kFileRate * 4, 4);
    put(12, 4, 2);
    put(14, 16, 2);
    return block;
}

std::vector<std::uint8_t> stereoTone(double frequency)
{
    std::vector<std::uint8_t> bytes(kFileRate * 4);
    for (unsigned f = 0; f < kFileRate; ++f)
    {
        const auto value =
            static_cast<std::int16_t>(std::lrint(2000.0 * std::sin(2.0 * 3.14159265 * frequency * f / kFileRate)));
        for (int c = 0; c < 2; ++c)
        {
            bytes[f * 4 + c * 2] = static_cast<std::uint8_t>(value & 0xFF);
            bytes[f * 4 + c * 2 + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
        }
    }
    return bytes;
}

void MixOnePeriod(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    AudioEngine engine({manualDevice(1, 2, kDeviceRate)});
    MasteringVoice* master = nullptr;
    engine.createMasteringVoice(master, 0, 0, 0, 0);
    SubmixVoice* top = nullptr;
    engine.createSubmixVoice(top, 2, kDeviceRate, kVoiceUseFilter, 0);
    top->setOutputVoices({master});
    top->setFilterParameters({FilterType::LowPass, 0.5f, 1.0f});
    std::vector<SubmixVoice*> groups(4);
    for (SubmixVoice*& group : groups)
    {
        engine.createSubmixVoice(group, 2, kDeviceRate, kVoiceUseFilter, 0);
        group->setOutputVoices({top});
        group->setFilterParameters({FilterType::HighPass, 0.05f, 1.0f});
    }
    const auto format = stereoFormat();
    const auto samples = stereoTone(440.0);
    for (int i = 0; i < voices; ++i)
    {
        SourceVoice* voice = nullptr;
        engine.createSourceVoice(voice, format.data(), format.size(), 0, 1024.0f, nullptr);
        AudioBuffer buffer;
        buffer.audioBytes = static_cast<std::uint32_t>(samples.size());
        buffer.audioData = samples.data();
        buffer.loopCount = kLoopInfinite;
        voice->submitSourceBuffer(buffer);
        voice->setOutputVoices({groups[i % groups.size()]});
        voice->setFrequencyRatio(1.0f + 0.001f * i);
        voice->start();
    }
    std::vector<float> period;
    engine.renderManualPeriod(*master, period);
    for (auto _ : state)
    {
        engine.renderManualPeriod(*master, period);
        benchmark::DoNotOptimize(period.data());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(0.010 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(MixOnePeriod)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
