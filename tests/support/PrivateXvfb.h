#pragma once
// An X server of the test program's own: tests that move or grab the
// pointer, type keys or read the screen must not share the server with test
// programs running beside them. Register the environment before the engine's
// (environments are set up in the order they were added), so that every X
// connection of the process goes to this server:
//
//     const auto* const xvfb = quvtest::PrivateXvfb::install();
//     const auto* const env = quvtest::EngineEnvironment::install();
//
// Programs that only run other programs on the server (script runs) start it
// on first use instead, with `PrivateXvfb::start()`.
//
// Xvfb picks a free display number itself (-displayfd). Without Xvfb, DISPLAY
// is left as it was and `running()` is false; tests then skip.
//
// The server ends with the test program (it is sent SIGTERM when the program
// exits), not at the environment's tear-down: connections that stay open to
// the end, such as the GL library's, would otherwise find it gone while the
// program exits, and Xlib ends a program that loses its server.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quvtest {

class PrivateXvfb : public ::testing::Environment
{
public:
    static PrivateXvfb* install()
    {
        auto* server = new PrivateXvfb;
        ::testing::AddGlobalTestEnvironment(server);
        return server;
    }

    // Whether the private server runs (DISPLAY then names it).
    static bool running() { return s_pid > 0; }

    // Starts the server once per program; whether it runs.
    static bool start()
    {
        if (!running())
            launch();
        return running();
    }

    // Ends the server now, for a test that takes it away on purpose; DISPLAY
    // keeps naming it.
    static void stop()
    {
        if (running())
            stop(s_pid);
        s_pid = -1;
    }

    void SetUp() override { start(); }

private:
    static void launch()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        pid_t pid = fork();
        if (pid == 0)
        {
            ::close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(fds[1]);
        if (pid < 0)
        {
            ::close(fds[0]);
            return;
        }
        std::string number = readLine(fds[0]);
        ::close(fds[0]);
        if (number.empty())
        {
            stop(pid);
            return;
        }
        s_pid = pid;
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }

    // The display number Xvfb writes once it accepts connections; empty
    // when it does not within ten seconds.
    static std::string readLine(int fd)
    {
        std::string line;
        for (;;)
        {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 10000) <= 0)
                return std::string();
            char c = 0;
            if (read(fd, &c, 1) != 1)
                return std::string();
            if (c == '\n')
                return line;
            line += c;
        }
    }

    static void stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    static inline pid_t s_pid = -1;
};

} // namespace quvtest
