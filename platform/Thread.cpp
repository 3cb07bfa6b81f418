#include "platform/Thread.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

namespace quv {
namespace platform {

void sleepSeconds(double seconds)
{
    if (seconds <= 0.0)
        return;
    timespec wait;
    wait.tv_sec = static_cast<time_t>(seconds);
    wait.tv_nsec = static_cast<long>((seconds - static_cast<double>(wait.tv_sec)) * 1e9);
    while (nanosleep(&wait, &wait) != 0)
    {
    }
}

void sleepUntilMonotonic(std::int64_t deadlineNanoseconds)
{
    timespec deadline;
    deadline.tv_sec = static_cast<time_t>(deadlineNanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long>(deadlineNanoseconds % 1000000000);
    if (deadline.tv_nsec < 0)
        return;
    // An absolute deadline does not drift when a signal interrupts the sleep.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {
    }
}

void yieldThread() { sched_yield(); }

std::int64_t currentThreadId() { return static_cast<std::int64_t>(syscall(SYS_gettid)); }

std::vector<unsigned> currentThreadProcessors()
{
    std::vector<unsigned> processors;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return processors;
    for (unsigned cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            processors.push_back(cpu);
    return processors;
}

std::int64_t currentProcessId() { return static_cast<std::int64_t>(::getpid()); }

void blockBrokenPipeSignal()
{
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

std::int64_t processMemoryBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("RssAnon:", 0) != 0)
            continue;
        std::istringstream in(line.substr(8));
        std::int64_t kilobytes = 0;
        in >> kilobytes;
        return kilobytes * 1024;
    }
    return 0;
}

} // namespace platform

std::int64_t getProcessMemoryMB() { return platform::processMemoryBytes() >> 20; }

std::int64_t getTotalPhysicalMemoryMB()
{
    struct sysinfo info;
    if (::sysinfo(&info) != 0)
        return 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(info.totalram) * info.mem_unit >> 20);
}

std::int64_t getTotalVirtualMemoryMB() { return (std::int64_t(1) << 47) >> 20; }

} // namespace quv
