#include "platform/ipc/SharedMutex.h"

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include <pthread.h>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace quv {
namespace ipc {

struct SharedMutex::Block
{
    std::atomic<std::uint32_t> ready;
    std::uint32_t unused;
    pthread_mutex_t mutex;
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the ready word is shared between processes");

namespace {

bool initialise(pthread_mutex_t* mutex)
{
    pthread_mutexattr_t attributes;
    if (pthread_mutexattr_init(&attributes) != 0)
        return false;
    const bool set = pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED) == 0 &&
                     pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
                     pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
    return set;
}

bool waitForReady(const std::atomic<std::uint32_t>& ready, std::chrono::steady_clock::time_point until)
{
    while (ready.load(std::memory_order_acquire) == 0)
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace

std::unique_ptr<SharedMutex> SharedMutex::open(const std::string& name, const SharedMemoryOptions& options)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::unique_ptr<SharedMemory> memory;
    // The maker may not have sized its object yet, which fails our size check.
    for (;;)
    {
        memory = SharedMemory::open(name, sizeof(Block), options);
        if (memory || std::chrono::steady_clock::now() > until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!memory)
        return nullptr;
    Block* block = static_cast<Block*>(memory->data());
    if (memory->created())
    {
        if (!initialise(&block->mutex))
            return nullptr;
        block->ready.store(1, std::memory_order_release);
    }
    else if (!waitForReady(block->ready, until))
        return nullptr;
    return std::unique_ptr<SharedMutex>(new SharedMutex(std::move(memory)));
}

SharedMutex::SharedMutex(std::unique_ptr<SharedMemory> memory) : _memory(std::move(memory)) {}

// The mutex is not destroyed: other processes may still hold the mapping.
SharedMutex::~SharedMutex() = default;

SharedMutex::Block* SharedMutex::block() const
{
    return static_cast<Block*>(_memory->data());
}

SharedMutex::LockResult SharedMutex::lock(int timeoutMs)
{
    pthread_mutex_t* mutex = &block()->mutex;
    int result;
    if (timeoutMs < 0)
        result = pthread_mutex_lock(mutex);
    else
    {
        struct timespec until;
        ::clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_sec += timeoutMs / 1000;
        until.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
        if (until.tv_nsec >= 1000000000L)
        {
            until.tv_sec += 1;
            until.tv_nsec -= 1000000000L;
        }
        // The thread sanitizer does not intercept pthread_mutex_clocklock:
        // without these annotations it would take the unlock that follows for
        // the unlock of a mutex nobody holds.
#if defined(__SANITIZE_THREAD__)
        __tsan_mutex_pre_lock(mutex, __tsan_mutex_try_lock);
#endif
        result = pthread_mutex_clocklock(mutex, CLOCK_MONOTONIC, &until);
#if defined(__SANITIZE_THREAD__)
        const bool held = result == 0 || result == EOWNERDEAD;
        __tsan_mutex_post_lock(mutex, __tsan_mutex_try_lock | (held ? 0u : __tsan_mutex_try_lock_failed), 0);
#endif
    }
    switch (result)
    {
    case 0:
        return LockResult::Acquired;
    case EOWNERDEAD:
        return pthread_mutex_consistent(mutex) == 0 ? LockResult::Recovered : LockResult::Failed;
    case ETIMEDOUT:
        return LockResult::TimedOut;
    default:
        return LockResult::Failed;
    }
}

void SharedMutex::unlock()
{
    pthread_mutex_unlock(&block()->mutex);
}

} // namespace ipc
} // namespace quv
