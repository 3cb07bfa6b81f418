#include "platform/Terminal.h"

#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace quv {
namespace platform {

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
    char key = 0;
    ssize_t got = 0;
    do
        got = ::read(STDIN_FILENO, &key, 1);
    while (got < 0 && errno == EINTR);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1;
}

} // namespace platform
} // namespace quv
