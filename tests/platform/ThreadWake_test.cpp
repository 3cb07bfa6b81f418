// Waking one thread out of its blocking call (platform/ThreadWake.h): the
// call of the woken thread returns with EINTR, and a thread that also takes
// wakes but is not sent one goes on waiting.

#include "platform/ThreadWake.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include <unistd.h>

namespace {

// A thread that takes wakes and waits to read one byte from a pipe.
class ReadingThread
{
public:
    ReadingThread()
    {
        if (::pipe(_pipe) != 0)
            _pipe[0] = _pipe[1] = -1;
        _thread = std::thread([this] {
            _wake = quv::platform::ThreadWake::forCurrentThread();
            _ready = true;
            char byte = 0;
            const ssize_t result = ::read(_pipe[0], &byte, 1);
            _error = result < 0 ? errno : 0;
            _result = result;
            _done = true;
        });
    }
    ~ReadingThread()
    {
        if (!_done)
            feed();
        _thread.join();
        ::close(_pipe[0]);
        ::close(_pipe[1]);
    }

    bool ready() const { return _ready; }
    bool done() const { return _done; }
    const quv::platform::ThreadWake& wake() const { return _wake; }
    void feed() { [[maybe_unused]] const ssize_t written = ::write(_pipe[1], "x", 1); }
    ssize_t result() const { return _result; }
    int error() const { return _error; }

private:
    int _pipe[2] = {-1, -1};
    quv::platform::ThreadWake _wake;
    std::atomic<bool> _ready{false};
    std::atomic<bool> _done{false};
    std::atomic<ssize_t> _result{0};
    std::atomic<int> _error{0};
    std::thread _thread;
};

TEST(ThreadWake, CutsShortTheBlockingCallOfItsThreadAlone)
{
    ReadingThread woken;
    ReadingThread other;
    ASSERT_TRUE(quvtest::waitFor([&] { return woken.ready() && other.ready(); }));
    ASSERT_TRUE(woken.wake().armed());
    // A wake that comes before the thread is in its call is lost: it is sent
    // again until the call returns.
    EXPECT_TRUE(quvtest::waitFor([&] {
        woken.wake().wake();
        return woken.done();
    }));
    EXPECT_EQ(-1, woken.result());
    EXPECT_EQ(EINTR, woken.error());
    EXPECT_FALSE(other.done());
    other.feed();
    ASSERT_TRUE(quvtest::waitFor([&] { return other.done(); }));
    EXPECT_EQ(1, other.result());
}

} // namespace
