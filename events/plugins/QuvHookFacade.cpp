#include "core/Quv.h"

#include "core/QuvEngineState.h"
#include "events/plugins/QuvHookManager.h"

void Quv::Hook_Add(int kind, quv::Hook* hook)
{
    if (QuvHookManager* manager = QuvEngineState::get().hookManager.get())
        manager->addHook(kind, hook);
}

void Quv::Hook_Remove(int kind, quv::Hook* hook)
{
    if (QuvHookManager* manager = QuvEngineState::get().hookManager.get())
        manager->removeHook(kind, hook);
}
