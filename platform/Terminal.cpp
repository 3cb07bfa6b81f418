#include "platform/Terminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace quv {
namespace platform {

namespace {

// A pipe whose read end becomes readable, and stays so, once the waits are
// ended; both ends -1 when it could not be made.
struct EndOfWaits
{
    int fds[2] = {-1, -1};
    EndOfWaits()
    {
        if (::pipe2(fds, O_CLOEXEC) != 0)
            fds[0] = fds[1] = -1;
    }
};

EndOfWaits& endOfWaits()
{
    static EndOfWaits pipe;
    return pipe;
}

// Reads one key; false when the waits were ended first or the read fails.
bool readKey()
{
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {endOfWaits().fds[0], POLLIN, 0}};
    for (;;)
    {
        int ready = ::poll(watched, watched[1].fd >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || watched[1].revents != 0)
            return false;
        char key = 0;
        ssize_t got = ::read(STDIN_FILENO, &key, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1;
    }
}

} // namespace

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool waitForKeyPress()
{
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return false;
    const bool pressed = readKey();
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return pressed;
}

void endKeyWaits()
{
    const int end = endOfWaits().fds[1];
    if (end < 0)
        return;
    const char byte = 1;
    while (::write(end, &byte, 1) < 0 && errno == EINTR)
    {
    }
}

} // namespace platform
} // namespace quv
