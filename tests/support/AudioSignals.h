#pragma once
// Sound fixtures for the audio tests: wave format blocks and files made in
// the test, tones, and the measures tests judge a mix by (RMS and the level
// at one frequency by a single-bin DFT).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quvtest {

constexpr double kPi = 3.14159265358979323846;

// A 16-byte "fmt " block: integer PCM (tag 1) or float (tag 3).
inline std::vector<std::uint8_t> formatBlock(unsigned channels, unsigned rate, unsigned bits, unsigned tag = 1)
{
    std::vector<std::uint8_t> block(16);
    auto put = [&block](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    const unsigned align = channels * bits / 8;
    put(0, tag, 2);
    put(2, channels, 2);
    put(4, rate, 4);
    put(8, rate * align, 4);
    put(12, align, 2);
    put(14, bits, 2);
    return block;
}

// A tone as 16-bit samples, the same on every channel.
inline std::vector<std::int16_t> tone16(double frequency, double amplitude, unsigned rate, double seconds,
                                        unsigned channels = 1)
{
    const std::size_t frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames * channels);
    for (std::size_t f = 0; f < frames; ++f)
    {
        const double value = amplitude * std::sin(2.0 * kPi * frequency * f / rate);
        for (unsigned c = 0; c < channels; ++c)
            samples[f * channels + c] = static_cast<std::int16_t>(std::lrint(value * 32767.0));
    }
    return samples;
}

inline std::vector<std::uint8_t> bytesOf(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        bytes[2 * i] = static_cast<std::uint8_t>(samples[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>((samples[i] >> 8) & 0xFF);
    }
    return bytes;
}

// A RIFF chunk: id, size, bytes and the pad byte of an odd size.
inline std::string chunk(const std::string& id, const std::string& bytes)
{
    std::string out = id;
    const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(size >> (8 * i));
    out += bytes;
    if (bytes.size() % 2)
        out += '\0';
    return out;
}

// "RIFF", the size of what follows, "WAVE" and the chunks.
inline std::string riffWave(const std::string& chunks)
{
    return chunk("RIFF", "WAVE" + chunks);
}

inline std::string text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A 16-bit PCM wave file of the tone.
inline void writeToneFile(const std::string& path, double frequency, double amplitude, unsigned rate,
                          double seconds, unsigned channels = 1)
{
    std::ofstream(path, std::ios::binary)
        << riffWave(chunk("fmt ", text(formatBlock(channels, rate, 16))) +
                    chunk("data", text(bytesOf(tone16(frequency, amplitude, rate, seconds, channels)))));
}

// One channel of interleaved samples.
inline std::vector<float> channelOf(const std::vector<float>& interleaved, unsigned channels, unsigned channel)
{
    std::vector<float> out;
    for (std::size_t i = channel; i < interleaved.size(); i += channels)
        out.push_back(interleaved[i]);
    return out;
}

inline double rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

// The amplitude of the frequency in the samples (a full-scale sine gives 1).
inline double levelAt(const std::vector<float>& samples, double frequency, unsigned rate)
{
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const double angle = 2.0 * kPi * frequency * i / rate;
        re += samples[i] * std::cos(angle);
        im -= samples[i] * std::sin(angle);
    }
    return samples.empty() ? 0.0 : 2.0 * std::sqrt(re * re + im * im) / samples.size();
}

// The frequency with the highest level, searched from low to high in steps.
inline double peakFrequency(const std::vector<float>& samples, unsigned rate, double low, double high, double step)
{
    double best = low;
    double bestLevel = -1.0;
    for (double f = low; f <= high; f += step)
    {
        const double level = levelAt(samples, f, rate);
        if (level > bestLevel)
        {
            bestLevel = level;
            best = f;
        }
    }
    return best;
}

inline double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// The samples of a 16-bit PCM wave file as floats, interleaved; empty when the
// file is not one. Channels and rate come back through the references.
inline std::vector<float> readPcm16File(const std::string& path, unsigned& channels, unsigned& rate)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&bytes](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return v;
    };
    std::vector<float> samples;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(36, 4, "data") != 0)
        return samples;
    channels = u32(22) & 0xFFFF;
    rate = u32(24);
    const std::size_t size = std::min<std::size_t>(u32(40), bytes.size() - 44);
    for (std::size_t i = 0; i + 1 < size; i += 2)
    {
        const auto value = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[44 + i]) |
                                                     static_cast<unsigned char>(bytes[45 + i]) << 8);
        samples.push_back(value / 32768.0f);
    }
    return samples;
}

} // namespace quvtest
