#pragma once
// AVIWriter: writes frames into an uncompressed 24-bit AVI file on a thread of
// its own. The file is reserved in advance and written in whole 1 MiB blocks
// (past the page cache where the file system allows it); finish() writes the
// final header, the "movi" size and the "idx1" index, and cuts the reserve off.
//
// Every chunk is padded to an even size, as RIFF requires. Every write is
// checked: after the first failure ("** ERROR: Failed to write AVI file
// '<name>': <error>", once) later frames are dropped and finish() closes the
// file over the frames already on disk. Frames that would take the file's
// 32-bit sizes past 4 GiB are refused, with one warning.
//
// Threads: writeHeader, writeFrame and finish are called by one thread (the
// recorder's capture thread, then whoever closes); the writer thread only
// drains the queue.

#include "media/QuvScreenRecorder.h"
#include "platform/BlockFile.h"

#include <osg/ref_ptr>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AVIWriter
{
public:
    // Bytes of the header region before the first chunk (header, JUNK, "LIST" size "movi").
    static constexpr std::uint32_t kHeaderBytes = 2060;
    // Bytes the file receives per block write.
    static constexpr std::uint32_t kBlockBytes = 1u << 20;

    // One "idx1" entry as stored in the file.
    struct IndexEntry
    {
        char chunkId[4];
        std::uint32_t flags;
        std::uint32_t offset;
        std::uint32_t size;
    };

    // Creates the file, reserves space and starts the writer thread. fps must be
    // above 0 (the caller checks). isOpen() tells whether the file was created.
    AVIWriter(const std::string& file, int width, int height, float fps);
    // Finishes the file when finish() was not called.
    ~AVIWriter();
    AVIWriter(const AVIWriter&) = delete;
    AVIWriter& operator=(const AVIWriter&) = delete;

    // Whether the file was created (false: nothing else works).
    bool isOpen() const { return _fileCreated; }
    // The system's text for a failed creation.
    const std::string& openError() const { return _openError; }

    // Queues the provisional header and starts an empty "movi" list.
    void writeHeader();
    // Queues a frame without copying it; false when it was dropped (write
    // failure or the 4 GiB limit).
    bool writeFrame(QuvScreenData* frame);
    // Writes the rest and the final header and index, then closes; false when
    // any write failed. Later calls return the first answer.
    bool finish();

    // The frames queued so far.
    std::uint32_t getFrameCount() const { return _frameCount; }
    // Whether a RIFF file whose "movi" list holds moviSize bytes and frames
    // chunks can take one more chunk of the given data size within 32-bit sizes.
    static bool fitsInFile(std::uint64_t moviSize, std::uint64_t frames, std::uint64_t dataSize);

private:
    void queueBytes(const void* bytes, std::uint32_t count);
    void queuePacket(QuvScreenData* packet);
    void run();
    void writeBuffered(const unsigned char* bytes, std::uint32_t count);
    void reportFailure(const std::string& error);
    // Fills the header image; the provisional one holds only the fixed fields.
    void fillHeader(bool final, std::uint32_t frames, std::uint32_t moviSize);
    bool writeTail(quv::platform::BlockFile& file);

    std::string _name;
    int _width;
    int _height;
    float _fps;
    bool _fileCreated = false;
    std::string _openError;

    // Queuing side (and finish once the thread has ended).
    std::vector<IndexEntry> _index;
    std::uint32_t _nextChunkOffset = 0;
    std::uint32_t _frameCount = 0;
    std::uint32_t _moviSize = 4;
    std::array<unsigned char, 212> _header{};
    bool _limitReported = false;
    bool _finished = false;
    bool _finishResult = false;

    // Writer thread (and finish once it has ended).
    quv::platform::BlockFile _file;
    std::unique_ptr<unsigned char, void (*)(void*)> _block;
    std::uint32_t _blockFill = 0;
    std::uint64_t _bytesAccepted = 0; // bytes taken from the queue, in file order
    std::uint64_t _bytesOnDisk = 0;   // bytes the file holds for certain

    // Shared: guarded by _mutex.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<osg::ref_ptr<QuvScreenData>> _queue;
    bool _running = false;
    bool _failed = false;
    std::thread _thread;
};
