#include "media/AVIWriter.h"

#include "core/LogLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The reserve grows in steps of 250 MiB, at most 8 of them.
const std::int64_t kReserveStep = 262144000;
const int kReserveSteps = 8;
const std::uint32_t kKeyFrame = 0x10;
const std::uint32_t kHasIndex = 0x10;
// File offsets of the "movi" list's size field and of its fourcc.
const std::uint32_t kMoviSizeOffset = 2052;
const std::uint32_t kMoviOffset = 2056;
const std::uint32_t kJunkBytes = 1828;

std::uint32_t paddedSize(std::uint32_t size) { return size + (size & 1u); }

void put32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

void put16(unsigned char* at, std::uint16_t value)
{
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void putFourCC(unsigned char* at, const char* code) { std::memcpy(at, code, 4); }

// A value converted to uint32 without undefined behaviour for huge ones.
std::uint32_t saturatedUInt(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

// The header region after the 212-byte header: the JUNK chunk, then "LIST" <size> "movi".
std::vector<unsigned char> junkAndMoviStart(std::uint32_t moviSize)
{
    std::vector<unsigned char> bytes(8 + kJunkBytes + 12, 0);
    putFourCC(&bytes[0], "JUNK");
    put32(&bytes[4], kJunkBytes);
    unsigned char* list = &bytes[8 + kJunkBytes];
    putFourCC(list, "LIST");
    put32(list + 4, moviSize);
    putFourCC(list + 8, "movi");
    return bytes;
}

} // namespace

AVIWriter::AVIWriter(const std::string& file, int width, int height, float fps)
    : _name(file), _width(width), _height(height), _fps(fps),
      _block(static_cast<unsigned char*>(std::aligned_alloc(quv::platform::BlockFile::kAlignment, kBlockBytes)), std::free)
{
    // Without its block the writer could not hold a byte: no file is made.
    if (!_block)
    {
        _openError = std::strerror(ENOMEM);
        return;
    }
    if (!_file.create(file))
    {
        _openError = _file.lastError();
        return;
    }
    _fileCreated = true;
    // Space reserved up front keeps a long recording in few extents; the
    // extension is sparse, so it costs nothing where it is not used.
    for (int step = 1; step <= kReserveSteps; ++step)
        if (!_file.setLength(kReserveStep * step))
            break;
    _running = true;
    _thread = std::thread(&AVIWriter::run, this);
}

AVIWriter::~AVIWriter()
{
    if (_fileCreated)
        finish();
}

bool AVIWriter::fitsInFile(std::uint64_t moviSize, std::uint64_t frames, std::uint64_t dataSize)
{
    const std::uint64_t movi = moviSize + 8 + dataSize + (dataSize & 1u);
    const std::uint64_t index = 16 * (frames + 1);
    return movi + index + kMoviOffset <= 0xFFFFFFFFull;
}

void AVIWriter::queueBytes(const void* bytes, std::uint32_t count) { queuePacket(new CharPacket(bytes, count)); }

void AVIWriter::queuePacket(QuvScreenData* packet)
{
    osg::ref_ptr<QuvScreenData> held(packet);
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(held);
    _wake.notify_one();
}

void AVIWriter::writeHeader()
{
    if (!_fileCreated)
        return;
    fillHeader(false, 0, 4);
    queueBytes(_header.data(), static_cast<std::uint32_t>(_header.size()));
    const std::vector<unsigned char> rest = junkAndMoviStart(0);
    queueBytes(rest.data(), static_cast<std::uint32_t>(rest.size()));
    _frameCount = 0;
    _nextChunkOffset = 4;
    _moviSize = 4;
    _index.clear();
}

bool AVIWriter::writeFrame(QuvScreenData* frame)
{
    osg::ref_ptr<QuvScreenData> held(frame);
    if (!_fileCreated || !frame || _finished)
        return false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_failed)
            return false;
    }
    const std::uint32_t size = frame->getSize();
    if (!fitsInFile(_moviSize, _frameCount, size))
    {
        if (!_limitReported)
            quv::logLine(osg::WARN,
                         "** WARNING: AVI file '" + _name + "' reached its 4 GiB limit; later frames are not recorded");
        _limitReported = true;
        return false;
    }
    unsigned char chunkHeader[8];
    putFourCC(chunkHeader, "00db");
    put32(chunkHeader + 4, size);
    queueBytes(chunkHeader, sizeof(chunkHeader));
    queuePacket(frame);
    if (size & 1u)
    {
        const unsigned char pad = 0;
        queueBytes(&pad, 1);
    }
    IndexEntry entry;
    std::memcpy(entry.chunkId, "00db", 4);
    entry.flags = kKeyFrame;
    entry.offset = _nextChunkOffset;
    entry.size = size;
    _index.push_back(entry);
    _nextChunkOffset += 8 + paddedSize(size);
    _moviSize += 8 + paddedSize(size);
    ++_frameCount;
    return true;
}

void AVIWriter::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;)
    {
        _wake.wait(lock, [this] { return !_queue.empty() || !_running; });
        while (!_queue.empty())
        {
            osg::ref_ptr<QuvScreenData> packet = _queue.front();
            const bool failed = _failed;
            lock.unlock();
            if (!failed)
                writeBuffered(packet->getData(), packet->getSize());
            packet = nullptr;
            lock.lock();
            _queue.pop_front();
        }
        if (!_running)
            return;
    }
}

void AVIWriter::writeBuffered(const unsigned char* bytes, std::uint32_t count)
{
    // Packets are of any size and alignment, so every byte goes through the
    // aligned block buffer and the file only ever receives whole blocks.
    while (count > 0)
    {
        const std::uint32_t taken = std::min(count, kBlockBytes - _blockFill);
        std::memcpy(_block.get() + _blockFill, bytes, taken);
        _blockFill += taken;
        _bytesAccepted += taken;
        bytes += taken;
        count -= taken;
        if (_blockFill < kBlockBytes)
            continue;
        if (!_file.write(_block.get(), kBlockBytes))
        {
            reportFailure(_file.lastError());
            return;
        }
        _bytesOnDisk += kBlockBytes;
        _blockFill = 0;
    }
}

void AVIWriter::reportFailure(const std::string& error)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        first = !_failed;
        _failed = true;
    }
    // The writer thread reports too: whole lines through the notify handler.
    if (first)
        quv::logLine(osg::FATAL, "** ERROR: Failed to write AVI file '" + _name + "': " + error);
}

void AVIWriter::fillHeader(bool final, std::uint32_t frames, std::uint32_t moviSize)
{
    unsigned char* h = _header.data();
    std::fill(_header.begin(), _header.end(), 0);
    const std::uint32_t width = static_cast<std::uint32_t>(_width);
    const std::uint32_t height = static_cast<std::uint32_t>(_height);
    const std::uint32_t frameBytes = width * height * 3;
    putFourCC(h + 0, "RIFF");
    putFourCC(h + 8, "AVI ");
    putFourCC(h + 12, "LIST");
    put32(h + 16, 2028);
    putFourCC(h + 20, "hdrl");
    putFourCC(h + 24, "avih");
    put32(h + 28, 56);
    putFourCC(h + 88, "LIST");
    put32(h + 92, 1952);
    putFourCC(h + 96, "strl");
    putFourCC(h + 100, "strh");
    put32(h + 104, 56);
    putFourCC(h + 164, "strf");
    put32(h + 168, 40);
    if (!final)
        return; // the provisional header: sizes and counts come at the end
    put32(h + 4, moviSize + 16 * frames + kMoviOffset);
    put32(h + 32, saturatedUInt(1000000.0f / _fps));
    put32(h + 36, saturatedUInt(static_cast<double>(width) * saturatedUInt(_fps) * height * 3));
    put32(h + 44, kHasIndex);
    put32(h + 48, frames);
    put32(h + 56, 1);
    put32(h + 60, frameBytes);
    put32(h + 64, width);
    put32(h + 68, height);
    putFourCC(h + 108, "vids");
    putFourCC(h + 112, "DIB ");
    put32(h + 128, 100);
    put32(h + 132, saturatedUInt(_fps * 100.0f + 0.5f));
    put32(h + 140, frames);
    put32(h + 144, frameBytes);
    put16(h + 160, static_cast<std::uint16_t>(width));
    put16(h + 162, static_cast<std::uint16_t>(height));
    put32(h + 172, 40);
    put32(h + 176, width);
    put32(h + 180, height);
    put16(h + 184, 1);
    put16(h + 186, 24);
    put32(h + 192, frameBytes);
}

bool AVIWriter::writeTail(quv::platform::BlockFile& file)
{
    const std::vector<unsigned char> rest = junkAndMoviStart(_moviSize);
    std::vector<unsigned char> index(8 + 16 * _index.size());
    putFourCC(&index[0], "idx1");
    put32(&index[4], static_cast<std::uint32_t>(16 * _index.size()));
    for (std::size_t i = 0; i < _index.size(); ++i)
    {
        unsigned char* at = &index[8 + 16 * i];
        putFourCC(at, _index[i].chunkId);
        put32(at + 4, _index[i].flags);
        put32(at + 8, _index[i].offset);
        put32(at + 12, _index[i].size);
    }
    // The whole header region is written again: after a failed block write
    // it may never have reached the disk.
    return file.writeAt(0, _header.data(), _header.size()) &&
           file.writeAt(_header.size(), rest.data(), rest.size()) &&
           file.writeAt(kMoviOffset + static_cast<std::int64_t>(_moviSize), index.data(), index.size());
}

bool AVIWriter::finish()
{
    if (_finished || !_fileCreated)
        return _finishResult;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _running = false;
        _wake.notify_one();
    }
    _thread.join();
    _finished = true;

    bool failed = _failed;
    if (failed)
    {
        // Keep only the frames whose chunks are on disk whole.
        std::size_t kept = 0;
        std::uint32_t moviSize = 4;
        while (kept < _index.size() &&
               kMoviOffset + _index[kept].offset + 8 + paddedSize(_index[kept].size) <= _bytesOnDisk)
        {
            moviSize += 8 + paddedSize(_index[kept].size);
            ++kept;
        }
        _index.resize(kept);
        _frameCount = static_cast<std::uint32_t>(kept);
        _moviSize = moviSize;
        _blockFill = 0;
        _bytesOnDisk = kMoviOffset + static_cast<std::uint64_t>(moviSize);
    }
    // Drops the unused reserve; the rest of the block buffer follows through an
    // ordinary descriptor, as unbuffered writes must be whole blocks.
    _file.setLength(static_cast<std::int64_t>(_bytesOnDisk));
    _file.close();

    quv::platform::BlockFile tail;
    std::string error;
    if (!tail.openExisting(_name))
        error = tail.lastError();
    else
    {
        fillHeader(true, _frameCount, _moviSize);
        const bool written =
            (_blockFill == 0 || tail.writeAt(static_cast<std::int64_t>(_bytesOnDisk), _block.get(), _blockFill)) &&
            writeTail(tail);
        if (!written)
            error = tail.lastError();
        if (!tail.close() && written)
            error = tail.lastError();
    }
    if (!error.empty())
        reportFailure(error);
    _finishResult = !failed && error.empty();
    return _finishResult;
}
