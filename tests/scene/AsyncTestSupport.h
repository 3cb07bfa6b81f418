#pragma once
// Helpers of the asynchronous loading tests: a recorder of "ASYNC_EVENT"
// deliveries and the latch of the test reader plug-in, which holds reads of
// files whose line begins with "latch" until released.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "platform/Thread.h"

#include <dlfcn.h>

#include <string>
#include <vector>

namespace quvtest {

// Records each delivery: who heard it (the recorder's name), object id,
// object type and status, into a shared trace.
class AsyncRecorder : public quv::EventHandler
{
public:
    struct Delivery
    {
        std::string by;
        int id;
        int type;
        int status;
        bool operator==(const Delivery& other) const
        {
            return by == other.by && id == other.id && type == other.type && status == other.status;
        }
    };

    AsyncRecorder(std::string name, std::vector<Delivery>& trace) : _name(std::move(name)), _trace(trace) {}
    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event& event) override
    {
        if (event.id == ASYNC_EVENT)
            _trace.push_back(Delivery{_name, event.getId(), event.getMask(), event.getKey()});
    }

private:
    std::string _name;
    std::vector<Delivery>& _trace;
};

// The test reader's exported function of that name, once the reader is loaded.
template <class F>
F readerFunction(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// How many reads wait on the latch; 0 while the reader is not loaded.
inline int readerLatchWaiting()
{
    auto waiting = readerFunction<int (*)()>("quvtest_reader_waiting");
    return waiting ? waiting() : 0;
}

// Lets every waiting and later latched read go on.
inline void releaseReaderLatch()
{
    if (auto release = readerFunction<void (*)()>("quvtest_reader_release"))
        release();
}

// Makes later latched reads wait again (the reader starts armed when it loads).
inline void armReaderLatch()
{
    if (auto arm = readerFunction<void (*)()>("quvtest_reader_arm"))
        arm();
}

// Polls until a read waits on the latch, at most thirty seconds (a hang guard).
inline bool waitForLatchedRead()
{
    for (int i = 0; i < 6000 && readerLatchWaiting() == 0; ++i)
        quv::platform::sleepSeconds(0.005);
    return readerLatchWaiting() > 0;
}

} // namespace quvtest
