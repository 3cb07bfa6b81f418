#pragma once
// Thread and process facts the engine needs from the operating system.

#include <cstdint>
#include <vector>

namespace quv {
namespace platform {

// Sleeps at least the given number of seconds (nothing for 0 or less).
void sleepSeconds(double seconds);
// Sleeps until the monotonic clock (platform::monotonicNanoseconds) reaches the
// deadline; returns at once when it has passed.
void sleepUntilMonotonic(std::int64_t deadlineNanoseconds);
// Gives the processor to another runnable thread.
void yieldThread();
// The operating system's id of the calling thread.
std::int64_t currentThreadId();
// The processors (numbered from 0) the calling thread may run on; empty when
// they cannot be read.
std::vector<unsigned> currentThreadProcessors();
// The operating system's id of this process.
std::int64_t currentProcessId();
// Anonymous resident memory of this process in bytes; 0 when it cannot be read.
std::int64_t processMemoryBytes();
// Blocks SIGPIPE on the calling thread: a write to a pipe, socket or X
// connection whose reader is gone then fails with EPIPE instead of ending
// the process. Threads this thread starts afterwards inherit the mask.
void blockBrokenPipeSignal();

} // namespace platform

// Anonymous resident memory of this process in MB (`processMemoryBytes` >> 20).
std::int64_t getProcessMemoryMB();
// Physical memory of the machine in MB; 0 when it cannot be read.
std::int64_t getTotalPhysicalMemoryMB();
// The user address space of a 64-bit process (2^47 bytes) in MB.
std::int64_t getTotalVirtualMemoryMB();

} // namespace quv
