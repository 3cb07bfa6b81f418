#include "media/WaveData.h"

#include "core/LogLine.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace quv {

namespace {

constexpr std::uint64_t kFirstChunk = 12;
constexpr std::uint64_t kChunkHeader = 8;
constexpr std::size_t kFormatMinimum = 18;

struct Chunk
{
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

class Reader
{
public:
    Reader(std::istream& in, std::uint64_t size) : _in(in), _size(size) {}

    bool read(std::uint64_t offset, void* out, std::uint64_t count)
    {
        if (offset > _size || count > _size - offset)
            return false;
        _in.clear();
        _in.seekg(static_cast<std::streamoff>(offset));
        _in.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        return static_cast<std::uint64_t>(_in.gcount()) == count;
    }
    bool read32(std::uint64_t offset, std::uint32_t& value)
    {
        std::uint8_t bytes[4];
        if (!read(offset, bytes, 4))
            return false;
        value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool tagAt(std::uint64_t offset, const char* tag)
    {
        char bytes[4];
        return read(offset, bytes, 4) && std::memcmp(bytes, tag, 4) == 0;
    }
    std::uint64_t size() const { return _size; }

private:
    std::istream& _in;
    std::uint64_t _size;
};

// The first chunk with the id that starts below the RIFF size. Each step
// passes the header and the data padded to even length; the walk ends where
// a header or a step would leave the file.
bool findChunk(Reader& reader, std::uint32_t riffSize, const char* id, Chunk& found)
{
    std::uint64_t offset = kFirstChunk;
    while (offset < riffSize)
    {
        std::uint32_t size = 0;
        if (!reader.read32(offset + 4, size))
            return false;
        if (reader.tagAt(offset, id))
        {
            found = {offset, size};
            return true;
        }
        const std::uint64_t next = offset + kChunkHeader + size + (size & 1u);
        if (next <= offset || next > reader.size())
            return false;
        offset = next;
    }
    return false;
}

} // namespace

osg::ref_ptr<WaveData> readWaveStream(std::istream& in, std::uint64_t size, const std::string& path)
{
    Reader reader(in, size);
    std::uint32_t riffSize = 0;
    if (!reader.tagAt(0, "RIFF") || !reader.read32(4, riffSize) || riffSize <= 16 || !reader.tagAt(8, "WAVE"))
        return nullptr;

    Chunk format;
    if (!findChunk(reader, riffSize, "fmt ", format))
        return nullptr;
    // An incomplete "fmt " chunk is refused before anything is sized by it.
    if (format.offset + kChunkHeader + format.size > size)
        return nullptr;
    osg::ref_ptr<WaveData> wave = new WaveData;
    wave->format.assign(std::max<std::size_t>(format.size, kFormatMinimum), 0);
    if (!reader.read(format.offset + kChunkHeader, wave->format.data(), format.size))
        return nullptr;

    Chunk data;
    if (!findChunk(reader, riffSize, "data", data))
        return nullptr;
    const std::uint64_t start = data.offset + kChunkHeader;
    std::uint64_t length = data.size;
    if (start > size || length > size - start)
    {
        length = start > size ? 0 : size - start;
        logLine(osg::WARN, "** WARNING: Sound file is truncated: " + path);
    }
    wave->samples.resize(static_cast<std::size_t>(length));
    if (!reader.read(start, wave->samples.data(), length))
        return nullptr;
    return wave;
}

osg::ref_ptr<WaveData> readWaveFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0)
        return nullptr;
    return readWaveStream(in, static_cast<std::uint64_t>(end), path);
}

} // namespace quv
