// A splash plug-in for the tests (libquvtestsplash.so). It logs one line per
// call to the file $QUV_TEST_PLUGIN_LOG names: "start window=<id>", "run
// thread=other" (or "=same" on the thread start ran on), "setStatus
// <line>|<line>...", "stop flag=<the running flag>". setStatus waits (at most
// five seconds) until a started splash's run has begun, so that the log
// shows the calls in the order the engine made them available.

#include "gui/QuvSplash.h"
#include "platform/win/WinTypes.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex logLock;

void log(const std::string& line)
{
    std::lock_guard<std::mutex> lock(logLock);
    const char* path = std::getenv("QUV_TEST_PLUGIN_LOG");
    if (FILE* file = path ? std::fopen(path, "a") : nullptr)
    {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

class TestSplash : public QuvSplash
{
public:
    const char* getName() const override { return "Test splash"; }

    void run(const quv::Data& data) override
    {
        int* const* flag = data.getValue<int*>("run");
        log(std::string("run thread=") + (std::this_thread::get_id() == _startThread ? "same" : "other"));
        {
            std::lock_guard<std::mutex> lock(_lock);
            _running = true;
            _flag = flag ? *flag : nullptr;
        }
        _changed.notify_all();
        while (_flag && __atomic_load_n(_flag, __ATOMIC_SEQ_CST) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    void start(const quv::Data& data) override
    {
        _startThread = std::this_thread::get_id();
        _started = true;
        log("start window=" + std::to_string(data.getValueOr<quv::win::HWND>("window", 0)));
    }

    void stop(const quv::Data&) override
    {
        std::lock_guard<std::mutex> lock(_lock);
        log("stop flag=" + std::string(_flag ? std::to_string(__atomic_load_n(_flag, __ATOMIC_SEQ_CST)) : "none"));
    }

    void setStatus(const std::vector<std::string>& lines) override
    {
        if (_started)
        {
            std::unique_lock<std::mutex> lock(_lock);
            _changed.wait_for(lock, std::chrono::seconds(5), [this] { return _running; });
        }
        std::string text;
        for (const std::string& line : lines)
            text += (text.empty() ? "" : "|") + line;
        log("setStatus " + text);
    }

private:
    std::thread::id _startThread;
    bool _started = false;
    std::mutex _lock;
    std::condition_variable _changed;
    bool _running = false;
    int* _flag = nullptr;
};

} // namespace

extern "C" __attribute__((visibility("default"))) quv::Referenced* CreateQuvaneSplash() { return new TestSplash; }
