#include "platform/audio/WavFileWriter.h"

#include "platform/audio/SampleFormat.h"

#include <cerrno>
#include <cmath>
#include <vector>

namespace quv {
namespace audio {

namespace {

void put16(std::uint8_t* p, unsigned value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

WavFileWriter::~WavFileWriter() { close(); }

int WavFileWriter::open(const std::string& path, unsigned channels, unsigned sampleRate)
{
    close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file)
        return errno ? errno : EIO;
    _channels = channels;
    _sampleRate = sampleRate;
    _dataBytes = 0;
    _framesSinceHeader = 0;
    writeHeader();
    return 0;
}

void WavFileWriter::write(const float* interleaved, unsigned frames)
{
    if (!_file)
        return;
    const std::size_t count = static_cast<std::size_t>(frames) * _channels;
    std::vector<std::uint8_t> bytes(count * 2);
    for (std::size_t i = 0; i < count; ++i)
        put16(&bytes[i * 2], static_cast<std::uint16_t>(toPcm16(interleaved[i])));
    // The sizes are 32-bit: once they would overflow, the file stops growing.
    if (_dataBytes + bytes.size() > 0xFFFFFFFFu - 36)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), _file);
    _dataBytes += bytes.size();
    _framesSinceHeader += frames;
    if (_framesSinceHeader >= _sampleRate)
    {
        _framesSinceHeader = 0;
        writeHeader();
    }
}

void WavFileWriter::close()
{
    if (!_file)
        return;
    writeHeader();
    std::fclose(_file);
    _file = nullptr;
}

void WavFileWriter::writeHeader()
{
    std::uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    const unsigned blockAlign = _channels * 2;
    put32(header + 4, static_cast<std::uint32_t>(36 + _dataBytes));
    put32(header + 16, 16);
    put16(header + 20, 1);
    put16(header + 22, _channels);
    put32(header + 24, _sampleRate);
    put32(header + 28, _sampleRate * blockAlign);
    put16(header + 32, blockAlign);
    put16(header + 34, 16);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    put32(header + 40, static_cast<std::uint32_t>(_dataBytes));
    long end = std::ftell(_file);
    std::fseek(_file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof(header), _file);
    if (end > static_cast<long>(sizeof(header)))
        std::fseek(_file, end, SEEK_SET);
    std::fflush(_file);
}

} // namespace audio
} // namespace quv
