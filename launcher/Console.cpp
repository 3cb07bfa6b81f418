#include "launcher/Console.h"

#include "platform/Terminal.h"

#include <cstdio>

namespace quv {
namespace launcher {

void SetupConsole()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void WaitAfterErrors(int result)
{
    if (result <= 0 || !platform::standardInputIsTerminal())
        return;
    std::fputs("** WARNING: There were errors in your script, press any key to exit\n", stdout);
    std::fflush(stdout);
    platform::waitForKeyPress();
}

} // namespace launcher
} // namespace quv
