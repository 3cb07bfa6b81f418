#include "bridge/PythonApi.h"

#include "bridge/Directors.h"

#include "bridge/InterpreterHost.h"
#include "bridge/InterpreterLock.h"
#include "core/FiniteArguments.h"

#include <osg/Notify>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace QuvPython {

namespace {

using Clock = std::chrono::steady_clock;

// One running director. The thread fills in its thread state and ident once
// it runs; until then the entry only tells the shutdown that it exists.
struct DirectorEntry
{
    PyThreadState* state = nullptr;
    unsigned long ident = 0;
};

// What a new thread runs; each object holds one reference.
struct DirectorStart
{
    PyObject* callable;
    PyObject* arguments;
    PyObject* keywords;
    std::shared_ptr<DirectorEntry> entry;
};

// The director lock guards the list; the main thread takes the interpreter
// lock before it only in the kill step, a director never holds it while
// waiting for the interpreter lock, so the two cannot deadlock.
std::mutex directorMutex;
std::condition_variable directorsChanged;
std::list<std::shared_ptr<DirectorEntry>> directors;
PyInterpreterState* interpreter = nullptr;
PyObject* killedClass = nullptr;

// Signals, frames and the quit request share one lock and one condition:
// each waiter notes the counter it waits on before it lets go of the
// interpreter lock, so a signal sent in between is never lost, and no waiter
// consumes a signal that another has not read yet.
std::mutex waitMutex;
std::condition_variable waitChanged;
std::atomic<bool> quitting{false};
std::uint64_t signalCount = 0;
int signalValue = 0;
// The latest signals, so that a waiter that wakes after several quick
// signals still sees the one it waits for.
constexpr std::size_t kSignalHistory = 256;
std::deque<int> recentSignals;
std::uint64_t frameCount = 0;
std::thread::id mainThread;

// Whether a signal equal to id was sent after the count `seen`; the caller
// holds waitMutex.
bool sentSince(std::uint64_t seen, int id)
{
    std::uint64_t missed = signalCount - seen;
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(missed, recentSignals.size()));
    return std::find(recentSignals.end() - static_cast<std::ptrdiff_t>(count), recentSignals.end(), id)
        != recentSignals.end();
}

bool onMainThread() { return std::this_thread::get_id() == mainThread; }

void warnMainThreadWait()
{
    osg::notify(osg::WARN) << "** WARNING: Frame and signal waits work only in director functions" << std::endl;
}

// The exception raised in directors at shutdown. A BaseException, so that
// "except Exception:" in a director does not swallow it.
PyObject* createKilledClass()
{
    static const char* const source =
        "class DirectorKilled(BaseException):\n"
        "    def __str__(self):\n"
        "        return '** WARNING: Director function killed by Quvane'\n"
        "DirectorKilled.__module__ = '_quvcore'\n";
    PyObject* globals = PyDict_New();
    if (!globals)
        return nullptr;
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(source, Py_file_input, globals, globals);
    PyObject* cls = nullptr;
    if (result)
    {
        cls = PyDict_GetItemString(globals, "DirectorKilled");
        Py_XINCREF(cls);
    }
    else
    {
        PrintError();
    }
    Py_XDECREF(result);
    Py_DECREF(globals);
    return cls;
}

void runDirectorFunction(DirectorStart* start)
{
    PyObject* result = PyObject_Call(start->callable, start->arguments, start->keywords);
    if (!result)
        PrintError();
    Py_XDECREF(result);
    Py_DECREF(start->callable);
    Py_DECREF(start->arguments);
    Py_XDECREF(start->keywords);
}

void directorThreadMain(DirectorStart* start)
{
    std::shared_ptr<DirectorEntry> entry = start->entry;
    PyThreadState* state = PyThreadState_New(interpreter);
    {
        std::lock_guard<std::mutex> lock(directorMutex);
        entry->state = state;
        entry->ident = PyThread_get_thread_ident();
    }
    PyEval_AcquireThread(state);
    runDirectorFunction(start);
    delete start;
    PyThreadState_Clear(state);
    // Leaving the list while still holding the interpreter lock: the main
    // thread cannot finalise the interpreter before this thread state is gone.
    {
        std::lock_guard<std::mutex> lock(directorMutex);
        directors.remove(entry);
        entry->state = nullptr;
    }
    directorsChanged.notify_all();
    PyThreadState_DeleteCurrent();
}

void requestQuit()
{
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        quitting = true;
    }
    waitChanged.notify_all();
}

// Waits, with the interpreter lock released, until no director is left or
// the time is up; true when none is left.
bool waitForDirectors(std::chrono::milliseconds limit)
{
    InterpreterUnlocked unlocked;
    std::unique_lock<std::mutex> lock(directorMutex);
    return directorsChanged.wait_for(lock, limit, [] { return directors.empty(); });
}

// Raises DirectorKilled in every director that runs script code. The caller
// holds the interpreter lock.
void raiseInDirectors()
{
    std::lock_guard<std::mutex> lock(directorMutex);
    for (const std::shared_ptr<DirectorEntry>& entry : directors)
    {
        if (entry->ident == 0 || !killedClass)
            continue;
        if (PyThreadState_SetAsyncExc(entry->ident, killedClass) > 1)
        {
            std::fputs("** FATAL: PyThreadState_SetAsyncExc failed\n", stderr);
            PyThreadState_SetAsyncExc(entry->ident, nullptr);
        }
    }
}

} // namespace

void StartDirector(PyObject* callable, PyObject* arguments, PyObject* keywords)
{
    if (!interpreter)
    {
        InitThreads();
        interpreter = PyInterpreterState_Get();
    }
    if (!killedClass)
        killedClass = createKilledClass();
    auto entry = std::make_shared<DirectorEntry>();
    {
        std::lock_guard<std::mutex> lock(directorMutex);
        directors.push_back(entry);
    }
    Py_INCREF(callable);
    Py_INCREF(arguments);
    Py_XINCREF(keywords);
    std::thread(directorThreadMain, new DirectorStart{callable, arguments, keywords, entry}).detach();
}

int DirectorCount()
{
    std::lock_guard<std::mutex> lock(directorMutex);
    return static_cast<int>(directors.size());
}

int WaitSignal(int id)
{
    if (onMainThread())
    {
        warnMainThreadWait();
        std::lock_guard<std::mutex> lock(waitMutex);
        return signalValue;
    }
    std::uint64_t seen = 0;
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        seen = signalCount;
    }
    // The wait lock is let go before the interpreter lock is taken back: the
    // main thread sends signals and frames while it holds the interpreter lock.
    InterpreterUnlocked unlocked;
    std::unique_lock<std::mutex> lock(waitMutex);
    for (;;)
    {
        waitChanged.wait(lock, [&] { return signalCount != seen || quitting; });
        if (quitting || id < 0 || sentSince(seen, id))
            return quitting || id < 0 ? signalValue : id;
        seen = signalCount;
    }
}

void SendSignal(int id)
{
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        signalValue = id;
        ++signalCount;
        recentSignals.push_back(id);
        if (recentSignals.size() > kSignalHistory)
            recentSignals.pop_front();
    }
    waitChanged.notify_all();
}

void WaitFrames(int count)
{
    if (onMainThread())
    {
        warnMainThreadWait();
        return;
    }
    if (count <= 0)
        return;
    std::uint64_t until = 0;
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        until = frameCount + static_cast<std::uint64_t>(count);
    }
    InterpreterUnlocked unlocked;
    std::unique_lock<std::mutex> lock(waitMutex);
    waitChanged.wait(lock, [&] { return frameCount >= until || quitting; });
}

void SignalFrame()
{
    {
        std::lock_guard<std::mutex> lock(waitMutex);
        ++frameCount;
    }
    waitChanged.notify_all();
}

void WaitTime(double seconds)
{
    InterpreterUnlocked unlocked;
    if (!quv::acceptFinite("WaitTime", {seconds}) || !(seconds > 0.0))
    {
        std::this_thread::yield();
        return;
    }
    // Longer than any run, and still a count the clock can hold.
    seconds = std::min(seconds, 1.0e9);
    auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock<std::mutex> lock(waitMutex);
    waitChanged.wait_for(lock, limit, [] { return quitting.load(); });
}

bool KillDirectors(double timeoutSeconds)
{
    if (DirectorCount() == 0)
        return true;
    double millis = timeoutSeconds > 0.0 ? timeoutSeconds * 1000.0 : 0.0;
    auto limit = std::chrono::milliseconds(millis < 4.0e9 ? static_cast<long long>(millis) : 4000000000LL);
    if (limit.count() > 0)
    {
        requestQuit();
        if (waitForDirectors(limit))
            return true;
    }
    raiseInDirectors();
    requestQuit();
    if (waitForDirectors(std::max(limit, std::chrono::milliseconds(1000))))
        return true;
    std::fputs("** WARNING: Failed to kill all running director functions.\n", stderr);
    std::fputs("            Quvane unable to exit cleanly.\n", stderr);
    std::fflush(stderr);
    return false;
}

bool DirectorsQuitting() { return quitting; }

void ResetDirectors()
{
    std::lock_guard<std::mutex> lock(waitMutex);
    quitting = false;
    signalCount = 0;
    signalValue = 0;
    recentSignals.clear();
    mainThread = std::this_thread::get_id();
}

void ReleaseDirectorObjects()
{
    Py_CLEAR(killedClass);
    interpreter = nullptr;
    std::lock_guard<std::mutex> lock(directorMutex);
    directors.clear();
}

} // namespace QuvPython
