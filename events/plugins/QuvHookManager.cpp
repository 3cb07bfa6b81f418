#include "events/plugins/QuvHookManager.h"

void QuvHookManager::setAction(int kind, quv::HookAction* action)
{
    if (kind == 1 && _swapAction.get() != action)
        _swapAction = action;
}

quv::HookAction* QuvHookManager::getAction(int kind) const
{
    return kind == 1 ? _swapAction.get() : nullptr;
}
