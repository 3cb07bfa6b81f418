#pragma once
// The view manager of a context routes key and mouse input to the view handler
// (the camera navigator) unless the mouse is overridden or a GUI node holds the
// keyboard focus, and moves every view of the context on each UPDATE_EVENT.
// Main thread only.

#include "core/EventHandler.h"
#include "core/QuvIDTable.h"
#include "gui/QuvGUIHandler.h"

#include <osg/ref_ptr>

class QuvView;
class QuvViewHandler;
class QuvWindow;

// Tells a view handler which view it navigates.
class QuvCameraInfo
{
public:
    // Nothing overridden, index -1, no handlers, no window.
    QuvCameraInfo();
    virtual ~QuvCameraInfo();
    // The navigated view's id: viewIndex when 0 or more, else the id of the
    // view the window shows; -1 without a window or when it shows no view.
    virtual int getView() const;

    bool mouseOverride = false;                // input is kept from the handler
    int viewIndex = -1;                        // -1: follow the window's view
    osg::ref_ptr<QuvGUIHandler> guiHandler;    // asked for the keyboard focus
    osg::ref_ptr<QuvViewHandler> viewHandler;  // the navigator; may be empty
    osg::ref_ptr<QuvWindow> window;            // whose view is followed
};

// The camera navigator interface (the built-in navigator, script handlers).
class QuvViewHandler : public quv::Referenced
{
public:
    // Remembers the navigated view's pose as its reset pose.
    virtual void setReset(QuvCameraInfo& info) = 0;
    // Returns the navigated view to its reset pose.
    virtual void reset(QuvCameraInfo& info) = 0;
    // Reacts to input and UPDATE events; true when it consumed the event
    // (the manager ignores the answer). It never moves a view on UPDATE itself.
    virtual bool handleEvent(const quv::Event& event, QuvCameraInfo& info) = 0;
};

class QuvViewManager : public quv::EventHandler, public QuvCameraInfo
{
public:
    // Over the context's view table (not owned); no handler, window or GUI handler.
    explicit QuvViewManager(QuvIDTable<QuvView>* views);

    void handleWindowMessage(quv::WindowMessage&) override {}
    // Passes the event to the view handler when the mouse is not overridden,
    // no GUI node has focus, a handler is installed and getView() >= 0; on
    // UPDATE_EVENT then moves every view by the event's elapsed time.
    void handleEvent(const quv::Event& event) override;

    // Installs the view handler (null for none).
    void setViewHandler(QuvViewHandler* handler);
    // Sets the window whose view is navigated when viewIndex is -1 (null: none).
    void setWindow(QuvWindow* window);
    // Sets the GUI handler asked for the keyboard focus (null: none).
    void setGUIHandler(QuvGUIHandler* handler);
    // Asks the handler to remember the navigated view's pose; nothing
    // without a handler or a navigated view.
    void setResetView();
    // Asks the handler to return the navigated view to its reset pose;
    // nothing without a handler or a navigated view.
    void resetView();

protected:
    // Releases the window, the view handler and the GUI handler, in that order.
    ~QuvViewManager() override;

private:
    // Whether the handler may see input now.
    bool handlerListens() const;

    QuvIDTable<QuvView>* _views; // the context's view table, not owned
};
