#include "extensions/openvr/ParvexSwapBufferHook.h"

#include "core/GLXHelpers.h"
#include "extensions/openvr/ParvexExtension.h"

ParvexSwapBufferHook::ParvexSwapBufferHook(ParvexExtension* extension)
    : _extension(extension), _swapInterval(&quv::setSwapInterval)
{
}

void ParvexSwapBufferHook::execute(quv::HookAction* action, void* data)
{
    // The compositor paces the frames; a wait for the vertical blank would halve the rate.
    if (_swapInterval)
        _swapInterval(0);
    _extension->submitEyes();
    if (quv::Hook* next = getNext())
        next->execute(action, data);
    else if (action)
        action->execute(data);
    _extension->updatePoses();
}
