#pragma once
// Writes interleaved float frames to a 16-bit PCM wave file, each sample
// clamped to -1..1. The header's sizes are rewritten after every second of
// sound and at close, so a file read while writing goes on is at most a
// second short and always well formed.

#include <cstdint>
#include <cstdio>
#include <string>

namespace quv {
namespace audio {

class WavFileWriter
{
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) the file and writes a header; the errno value of the
    // failure, 0 on success.
    int open(const std::string& path, unsigned channels, unsigned sampleRate);
    // Appends the frames; nothing when no file is open.
    void write(const float* interleaved, unsigned frames);
    // Writes the final sizes and closes the file; nothing when none is open.
    void close();
    bool isOpen() const { return _file != nullptr; }

private:
    void writeHeader();

    std::FILE* _file = nullptr;
    unsigned _channels = 0;
    unsigned _sampleRate = 0;
    std::uint64_t _dataBytes = 0;
    std::uint64_t _framesSinceHeader = 0;
};

} // namespace audio
} // namespace quv
