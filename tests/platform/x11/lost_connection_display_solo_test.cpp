// An X server that goes away under the shared connection, on the program's
// own server, which the test ends on purpose: the loss is reported through
// the error printer and the process goes on; the connection's thread does
// not die of SIGPIPE.

#include "platform/x11/WindowProperties.h"
#include "platform/x11/X11Display.h"
#include "tests/support/PrivateXvfb.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {

const auto* const xvfb = quvtest::PrivateXvfb::install();

TEST(LostXConnection, IsReportedOnceAndTheProcessGoesOn)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    quv::x11::Display* display = quv::x11::display();
    ASSERT_NE(nullptr, display);
    ::testing::internal::CaptureStderr();
    quvtest::PrivateXvfb::stop();
    quv::x11::sync(display);
    // The dead connection answers at once and says nothing more.
    quv::x11::sync(display);
    EXPECT_EQ("** ERROR: Lost the connection to the X server\n", ::testing::internal::GetCapturedStderr());
}

TEST(LostXConnection, ABrokenPipeOnTheConnectionsThreadDoesNotEndTheProcess)
{
    if (!quvtest::PrivateXvfb::running())
        GTEST_SKIP() << "no X server";
    ASSERT_NE(nullptr, quv::x11::display());
    // What a write to a connection whose server is gone raises on this thread.
    ASSERT_EQ(0, pthread_kill(pthread_self(), SIGPIPE));
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    const timespec none{0, 0};
    EXPECT_EQ(SIGPIPE, sigtimedwait(&brokenPipe, nullptr, &none)) << "the signal was not held back";
}

} // namespace
