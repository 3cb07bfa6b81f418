#include "render/QuvViewManager.h"

#include "render/QuvView.h"
#include "render/QuvWindow.h"

QuvCameraInfo::~QuvCameraInfo() = default;

int QuvCameraInfo::getView() const
{
    if (viewIndex >= 0)
        return viewIndex;
    return window.valid() ? window->GetView() : -1;
}

QuvViewManager::~QuvViewManager()
{
    window = nullptr;
    viewHandler = nullptr;
    guiHandler = nullptr;
}

void QuvViewManager::setViewHandler(QuvViewHandler* handler) { viewHandler = handler; }

void QuvViewManager::setWindow(QuvWindow* w) { window = w; }

void QuvViewManager::setResetView()
{
    if (viewHandler.valid() && getView() >= 0)
        viewHandler->setReset(*this);
}

void QuvViewManager::resetView()
{
    if (viewHandler.valid() && getView() >= 0)
        viewHandler->reset(*this);
}
