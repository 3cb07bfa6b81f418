#include "extensions/openvr/ParvexSwapBufferHook.h"

#include "extensions/openvr/ParvexExtension.h"

ParvexSwapBufferHook::ParvexSwapBufferHook(ParvexExtension* extension)
    : _extension(extension), _lookup(&parvexglx::findSwapInterval)
{
}

void ParvexSwapBufferHook::execute(quv::HookAction* action, void* data)
{
    // The compositor paces the frames; a wait for the vertical blank would halve the rate.
    if (!_swapInterval && _lookup)
        _swapInterval = _lookup();
    if (_swapInterval)
        _swapInterval(0);
    _extension->submitEyes();
    if (quv::Hook* next = getNext())
        next->execute(action, data);
    else if (action)
        action->execute(data);
    _extension->updatePoses();
}
