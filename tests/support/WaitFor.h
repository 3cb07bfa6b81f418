#pragma once
// Polling for a condition with a hang guard.

#include <chrono>
#include <functional>
#include <thread>

namespace quvtest {

// A hang guard of `seconds` as this build needs it: the sanitizer builds run
// the engine and its scripts several times slower, so their guards are longer.
inline double hangGuard(double seconds)
{
#if defined(QUV_TEST_TSAN)
    return seconds * 4.0;
#elif defined(QUV_TEST_ASAN)
    return seconds * 2.0;
#else
    return seconds;
#endif
}

// The moment a hang guard of `seconds` (as hangGuard gives it) runs out, from now.
inline std::chrono::steady_clock::time_point hangGuardDeadline(double seconds)
{
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(hangGuard(seconds)));
}

// Polls until the condition holds, at most `seconds` (a hang guard: a loaded
// machine may take long); whether it did.
inline bool waitFor(const std::function<bool()>& condition, double seconds = 30.0)
{
    const auto until = hangGuardDeadline(seconds);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace quvtest
