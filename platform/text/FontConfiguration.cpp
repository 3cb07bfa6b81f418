#include "platform/text/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace quv {
namespace text {

namespace {

struct Uses
{
    std::mutex mutex;
    int held = 0;
    bool exiting = false;
};

// Never destroyed: a use may end during static destruction, after any
// static of this file would have gone.
Uses& uses()
{
    static Uses* const all = new Uses;
    return *all;
}

// Never destroyed, for the same reason.
std::mutex& callMutex()
{
    static auto* const mutex = new std::mutex;
    return *mutex;
}

// Called with the mutex held; once exit has begun and nothing is held.
void releaseWhenUnused(Uses& all)
{
    if (all.exiting && all.held == 0)
    {
        {
            const FontConfigurationCall call;
            FcFini();
        }
        // A use that begins afterwards loads the configuration again; it is
        // then left to the end of the process.
        all.exiting = false;
    }
}

struct ExitRelease
{
    ~ExitRelease()
    {
        Uses& all = uses();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.exiting = true;
        releaseWhenUnused(all);
    }
};

} // namespace

FontConfigurationUse::FontConfigurationUse()
{
    Uses& all = uses();
    // Registered at the first use; at exit it gives the configuration back,
    // or leaves that to the last use still held.
    static const ExitRelease release;
    std::lock_guard<std::mutex> lock(all.mutex);
    ++all.held;
}

FontConfigurationUse::~FontConfigurationUse()
{
    Uses& all = uses();
    std::lock_guard<std::mutex> lock(all.mutex);
    --all.held;
    releaseWhenUnused(all);
}

FontConfigurationCall::FontConfigurationCall()
{
    callMutex().lock();
}

FontConfigurationCall::~FontConfigurationCall()
{
    callMutex().unlock();
}

} // namespace text
} // namespace quv
