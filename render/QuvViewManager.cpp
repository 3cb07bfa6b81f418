#include "render/QuvViewManager.h"

#include "core/EventIds.h"
#include "gui/QuvGUIHandler.h"
#include "render/QuvView.h"
#include "render/QuvWindow.h"

#include <osg/Notify>

QuvCameraInfo::QuvCameraInfo() = default;

QuvCameraInfo::~QuvCameraInfo() = default;

QuvViewManager::QuvViewManager(QuvIDTable<QuvView>* views) : _views(views) {}

int QuvCameraInfo::getView() const
{
    if (viewIndex >= 0)
        return viewIndex;
    if (!window.valid())
        return -1;
    QuvView* view = window->GetView();
    return view ? view->GetID() : -1;
}

QuvViewManager::~QuvViewManager()
{
    osg::notify(osg::DEBUG_INFO) << "** DEBUG: Deleting QuvViewManager" << std::endl;
    window = nullptr;
    viewHandler = nullptr;
    guiHandler = nullptr;
}

bool QuvViewManager::handlerListens() const
{
    if (mouseOverride || !viewHandler.valid())
        return false;
    if (guiHandler.valid() && guiHandler->getFocusedNodeId() >= 0)
        return false;
    return getView() >= 0;
}

void QuvViewManager::handleEvent(const quv::Event& event)
{
    if (handlerListens())
    {
        // The handler may replace itself from inside its own call.
        osg::ref_ptr<QuvViewHandler> handler = viewHandler;
        handler->handleEvent(event, *this);
    }
    if (event.id != UPDATE_EVENT || !_views)
        return;
    const double elapsed = event.getElapsed();
    _views->forEach([elapsed](int, QuvView* view) {
        osg::ref_ptr<QuvView> hold = view;
        hold->UpdateMovement(elapsed);
    });
}

void QuvViewManager::setViewHandler(QuvViewHandler* handler) { viewHandler = handler; }

void QuvViewManager::setWindow(QuvWindow* w) { window = w; }

void QuvViewManager::setGUIHandler(QuvGUIHandler* handler) { guiHandler = handler; }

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
