#pragma once
// The extension's hook on the buffer swap: no waiting for the vertical blank,
// the eyes submitted, the swap (or the next hook), then the poses of the next
// frame read.

#include "events/plugins/QuvHook.h"

class ParvexExtension;

class ParvexSwapBufferHook : public quv::Hook
{
public:
    // Sets the current drawable's swap interval; the result is not used.
    using SwapInterval = int (*)(int interval);

    // The extension removes the hook before it goes.
    explicit ParvexSwapBufferHook(ParvexExtension* extension);

    void execute(quv::HookAction* action, void* data) override;

    // Replaces the swap-interval call (the GLX one by default).
    void setSwapInterval(SwapInterval swapInterval) { _swapInterval = swapInterval; }

private:
    ParvexExtension* _extension;
    SwapInterval _swapInterval;
};
