#include "bridge/PythonApi.h"

#include "bridge/ScriptInterrupt.h"

#include "bridge/BridgeState.h"
#include "bridge/InterpreterLock.h"
#include "platform/ThreadWake.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace QuvPython {

namespace {

// Held while interrupts start or stop and while one is raised, so that none
// reaches an interpreter that is not (yet, or any more) running.
std::mutex g_interruptMutex;
// The thread that runs the interpreter, which blocking calls of the script
// are woken in (with g_interruptMutex).
quv::platform::ThreadWake g_interpreterThread;

void wakeInterpreterThread()
{
    std::lock_guard<std::mutex> lock(g_interruptMutex);
    if (bridge().interpreterRunning)
        g_interpreterThread.wake();
}

// The interpreter decides, in the thread that raises a signal, whether the
// running code must stop for it, and only the main thread may be stopped:
// raised from another thread, the signal is found only when the main thread
// next takes the interpreter lock, or when a blocking call it waits in is cut
// short. This thread asks for the lock once per interrupt, which makes the
// main thread let it go and take it back, and wakes the main thread again a
// few times: a wake that lands after the main thread last looked for signals
// but before it entered its call is lost.
class LockRequester
{
public:
    void start()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_running)
            return;
        _running = true;
        _stopping = false;
        _requested = false;
        std::thread([this] { run(); }).detach();
    }

    void request()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _requested = true;
        }
        _changed.notify_all();
    }

    // Returns once the thread has left the interpreter for good. The caller
    // holds the interpreter lock, which the thread may be waiting for.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        InterpreterUnlocked unlocked;
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return !_running; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;)
        {
            _changed.wait(lock, [this] { return _requested || _stopping; });
            if (_stopping)
                break;
            _requested = false;
            lock.unlock();
            const PyGILState_STATE state = PyGILState_Ensure();
            PyGILState_Release(state);
            lock.lock();
            for (int repeat = 0; repeat < kWakeRepeats; ++repeat)
            {
                if (_changed.wait_for(lock, kWakePeriod, [this] { return _stopping; }))
                    break;
                lock.unlock();
                wakeInterpreterThread();
                lock.lock();
            }
        }
        _running = false;
        _changed.notify_all();
    }

    static constexpr int kWakeRepeats = 10;
    static constexpr std::chrono::milliseconds kWakePeriod{100};

    std::mutex _mutex;
    std::condition_variable _changed;
    bool _running = false;
    bool _stopping = false;
    bool _requested = false;
};

// Never destroyed: a thread left waiting for the lock of an abandoned
// interpreter may still use it while the process ends.
LockRequester& lockRequester()
{
    static LockRequester* requester = new LockRequester;
    return *requester;
}

} // namespace

void StartInterrupts()
{
    std::lock_guard<std::mutex> lock(g_interruptMutex);
    bridge().interpreterRunning = true;
    g_interpreterThread = quv::platform::ThreadWake::forCurrentThread();
    lockRequester().start();
}

void StopInterrupts(bool finalising)
{
    {
        std::lock_guard<std::mutex> lock(g_interruptMutex);
        bridge().interpreterRunning = false;
    }
    if (finalising)
        lockRequester().stop();
}

void InterruptScript()
{
    std::lock_guard<std::mutex> lock(g_interruptMutex);
    if (!bridge().interpreterRunning)
        return;
    PyErr_SetInterruptEx(SIGINT);
    // A main thread waiting in a call that let the interpreter lock go (a
    // sleep, a read, a select) finds the interrupt when the call returns.
    g_interpreterThread.wake();
    lockRequester().request();
}

void DropInterrupt()
{
    // Running the interpreter's handlers here takes the interrupt out.
    if (bridge().interpreterRunning && PyErr_CheckSignals() < 0)
        PyErr_Clear();
}

} // namespace QuvPython
