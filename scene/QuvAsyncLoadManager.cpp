#include "scene/QuvAsyncLoadManager.h"

#include "core/QuvEngineState.h"

QuvAsyncLoadManager& QuvAsyncLoadManager::get()
{
    osg::ref_ptr<QuvAsyncLoadManager>& held = QuvEngineState::get().asyncLoadManager;
    if (!held)
        held = new QuvAsyncLoadManager;
    return *held;
}

QuvAsyncLoadManager* QuvAsyncLoadManager::find()
{
    return QuvEngineState::exists() ? QuvEngineState::get().asyncLoadManager.get() : nullptr;
}
