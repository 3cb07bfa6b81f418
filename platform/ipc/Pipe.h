#pragma once
// quv::Pipe: a duplex byte channel between two processes of the same user.
//
// A pipe pair is two one-way endpoints named from the server's side: the
// server reads from "<base>_read" and writes to "<base>_write"; the client
// writes to "_read" and reads from "_write". Each endpoint is a local stream
// socket in the user's private runtime folder (`privateRuntimeFolder`), and
// each side checks that its peer runs as the same user, so no other user can
// drive or read the channel. One thread may read while another writes;
// writers serialise among themselves. `cancel` and `hangUp` may be called
// from any thread and release a blocked reader or writer. `close` and `open`
// must not run while another thread is inside a read or write (cancel and
// join it first).

#include <osg/Referenced>

#include <atomic>
#include <cstddef>
#include <string>

namespace quv {

class Pipe : public osg::Referenced
{
public:
    // A closed pipe, client side by default.
    Pipe();
    // Closes the pipe.
    ~Pipe() override;
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Closes any earlier connection, then connects. Server: makes both
    // endpoints (a stale file of the name is replaced) and waits up to
    // timeoutMs for one peer on each. Client: connects to "_read" and then
    // "_write", retrying each (at most every 500 ms) until timeoutMs have
    // passed. In the base name '/', '\\' and ".." become '_'. The buffer size
    // is a hint the system's socket buffers already exceed. False, and the
    // pipe closed, when the folder is unsafe, the path too long for a socket
    // name, no peer came in time, the peer is another user, or `cancel` ran.
    bool open(bool asClient, const std::string& base, int timeoutMs, int bufferSize);
    // Closes any earlier connection and takes over connected stream sockets
    // as this side's read and write ends (one socket may serve both, as a
    // socketpair's end does in tests and fuzzing). False for a negative one.
    bool adopt(int readFd, int writeFd);
    // Reads exactly n bytes. A wait longer than timeoutMs (negative: no
    // limit) does not end the call: the bytes already read stay counted and
    // it keeps waiting while connected, so it ends only with all n bytes,
    // a broken pipe (false, not connected) or `cancel` (false).
    bool readExact(void* buffer, std::size_t n, int timeoutMs);
    // Writes exactly n bytes, waiting as `readExact` does.
    bool writeExact(const void* data, std::size_t n, int timeoutMs);
    // Writes exactly n bytes within limitMs; when they cannot all be written
    // in time the peer is taken as hung: the pipe is hung up and the result false.
    bool writeExactWithin(const void* data, std::size_t n, int limitMs);
    // True between a successful `open` and a failure, `cancel` or `close`.
    bool isConnected() const { return _connected.load(std::memory_order_acquire); }
    // Marks the pipe not connected and releases any blocked read or write.
    void cancel();
    // Cancels and shuts both directions down, so the peer reads end of file
    // at once instead of a link that stays open and silent. The descriptors
    // stay open (a thread blocked on one gets end of file or a broken pipe,
    // never a reused number) until `close`.
    void hangUp();
    // Cancels, closes both directions and removes endpoint files this side made.
    void close();
    // Whether this side opened as client.
    bool isClient() const { return _isClient; }

    // The endpoint path "<folder>/<base><suffix>" in the user's private
    // runtime folder; empty when the folder is unsafe.
    static std::string endpointPath(const std::string& base, const char* suffix);

private:
    bool openServer(const std::string& readPath, const std::string& writePath, int timeoutMs);
    bool openClient(const std::string& readPath, const std::string& writePath, int timeoutMs);
    // Moves n bytes in one direction; limitMs >= 0 gives up (and cancels) after that long.
    bool transfer(bool reading, char* bytes, std::size_t n, int stepMs, int limitMs);
    void clearCancel();

    std::atomic<bool> _connected;
    bool _isClient;
    int _cancelFd;
    int _readFd;
    int _writeFd; // may equal _readFd after `adopt`
    std::string _madeReadPath; // server endpoints still on disk
    std::string _madeWritePath;
};

} // namespace quv
