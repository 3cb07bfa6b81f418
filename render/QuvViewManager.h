#pragma once
// The view manager of a context routes input to the view handler (the camera
// navigator) and moves the context's views each frame.
// Stand-in: events are not routed and views are not moved yet.

#include "core/EventHandler.h"
#include "core/QuvIDTable.h"
#include "render/QuvWindow.h"

#include <osg/ref_ptr>

class QuvView;
class QuvViewHandler;

// Tells a view handler which view it navigates.
class QuvCameraInfo
{
public:
    virtual ~QuvCameraInfo();
    // The navigated view's id: viewIndex when 0 or more, else the view the
    // window shows; -1 without a window.
    virtual int getView() const;

    bool mouseOverride = false;
    int viewIndex = -1;
    osg::ref_ptr<quv::EventHandler> guiHandler;
    osg::ref_ptr<QuvViewHandler> viewHandler;
    osg::ref_ptr<QuvWindow> window;
};

// The camera navigator interface.
class QuvViewHandler : public quv::Referenced
{
public:
    // Remembers the navigated view's pose as its reset pose.
    virtual void setReset(QuvCameraInfo& info) = 0;
    // Returns the navigated view to its reset pose.
    virtual void reset(QuvCameraInfo& info) = 0;
    // Reacts to input and UPDATE events; true when it consumed the event.
    virtual bool handleEvent(const quv::Event& event, QuvCameraInfo& info) = 0;
};

class QuvViewManager : public quv::EventHandler, public QuvCameraInfo
{
public:
    explicit QuvViewManager(QuvIDTable<QuvView>* views) : _views(views) {}
    ~QuvViewManager() override;

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}

    // Installs the view handler (null for none).
    void setViewHandler(QuvViewHandler* handler);
    // Sets the window whose view is navigated when viewIndex is -1.
    void setWindow(QuvWindow* window);
    // Asks the handler to remember the navigated view's pose.
    void setResetView();
    // Asks the handler to return the navigated view to its reset pose.
    void resetView();

private:
    QuvIDTable<QuvView>* _views; // the context's view table, not owned
};
