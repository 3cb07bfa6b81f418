#pragma once
// Media files made by the tests with ffmpeg: one-second clips of 25 frames in
// plain colours (frame i's colour from clipColour(i)) with a 440 Hz tone,
// lossless (FFV1 and PCM in Matroska), a clip whose frames all show a
// vertical edge, and a WAV file with the tone only.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace quvtest {

using ClipColour = std::array<unsigned char, 3>; // R, G, B

// The colour of frame i of a plain clip: every frame differs from its neighbours in each channel.
inline ClipColour clipColour(int frame)
{
    return {static_cast<unsigned char>(20 + 9 * frame), static_cast<unsigned char>(230 - 8 * frame),
            static_cast<unsigned char>((60 + 40 * frame) % 256)};
}

// The edge clip: red left of column width / 2, blue from it on.
const ClipColour kEdgeLeft{255, 0, 0};
const ClipColour kEdgeRight{0, 0, 255};

// Encodes raw RGB frames (25 a second) with the tone into folder/name; its path, empty on failure.
inline std::string encodeClip(const TempDir& folder, const std::string& name, int width, int height,
                              const std::vector<std::vector<unsigned char>>& frames)
{
    const std::string raw = folder.file(name + ".rgb");
    {
        std::ofstream out(raw, std::ios::binary);
        for (const auto& frame : frames)
            out.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
    }
    const std::string path = folder.file(name);
    ChildProcess encode("/usr/bin/ffmpeg",
                        {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                         std::to_string(width) + "x" + std::to_string(height), "-r", "25", "-i", raw, "-f", "lavfi",
                         "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-map", "0:v", "-map", "1:a",
                         "-c:v", "ffv1", "-pix_fmt", "bgr0", "-c:a", "pcm_s16le", "-t", "1", path});
    const ChildResult result = ChildProcess::run(encode, folder.path(), 60.0);
    return result.exitCode == 0 ? path : std::string();
}

// A plain-colour clip of 25 frames.
inline std::string makeColourClip(const TempDir& folder, int width, int height)
{
    std::vector<std::vector<unsigned char>> frames;
    for (int i = 0; i < 25; ++i)
    {
        const ClipColour colour = clipColour(i);
        std::vector<unsigned char> frame(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t p = 0; p < frame.size(); p += 3)
            std::copy(colour.begin(), colour.end(), frame.begin() + p);
        frames.push_back(std::move(frame));
    }
    return encodeClip(folder, "clip" + std::to_string(width) + "x" + std::to_string(height) + ".mkv", width, height,
                      frames);
}

// A clip of 25 frames, each split by a vertical edge at width / 2.
inline std::string makeEdgeClip(const TempDir& folder, int width, int height)
{
    std::vector<unsigned char> frame(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ClipColour& colour = x < width / 2 ? kEdgeLeft : kEdgeRight;
            std::copy(colour.begin(), colour.end(), frame.begin() + (static_cast<std::size_t>(y) * width + x) * 3);
        }
    return encodeClip(folder, "edge.mkv", width, height, std::vector<std::vector<unsigned char>>(25, frame));
}

// One second of the 440 Hz tone as 16-bit WAV.
inline std::string makeToneWav(const TempDir& folder)
{
    const std::string path = folder.file("tone.wav");
    ChildProcess encode("/usr/bin/ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            "sine=frequency=440:sample_rate=48000:duration=1", "-c:a", "pcm_s16le",
                                            path});
    return ChildProcess::run(encode, folder.path(), 60.0).exitCode == 0 ? path : std::string();
}

} // namespace quvtest
