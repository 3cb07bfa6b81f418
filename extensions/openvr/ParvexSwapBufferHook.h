#pragma once
// The extension's hook on the buffer swap: no waiting for the vertical blank,
// the eyes submitted, the swap (or the next hook), then the poses of the next
// frame read.

#include "events/plugins/QuvHook.h"
#include "extensions/openvr/GlxSwapInterval.h"

class ParvexExtension;

class ParvexSwapBufferHook : public quv::Hook
{
public:
    // Sets the current drawable's swap interval; the result is not used.
    using SwapInterval = parvexglx::SwapInterval;
    // Finds the swap-interval call; null while there is none.
    using SwapIntervalLookup = SwapInterval (*)();

    // The extension removes the hook before it goes.
    explicit ParvexSwapBufferHook(ParvexExtension* extension);

    void execute(quv::HookAction* action, void* data) override;

    // Replaces the lookup of the swap-interval call (GLX's by default) and
    // forgets the call found so far: the next swap looks it up again.
    void setSwapIntervalLookup(SwapIntervalLookup lookup)
    {
        _lookup = lookup;
        _swapInterval = nullptr;
    }

private:
    ParvexExtension* _extension;
    SwapIntervalLookup _lookup;
    // Null until found; looked up at every swap until then, since the GL may
    // offer it only once a context is current.
    SwapInterval _swapInterval = nullptr;
};
