#pragma once
// QuvDefaultSplash: the splash shown when neither an image nor a splash
// object was given: its painter (DrawImageEventHandler) paints the logo, the
// animated dots and the status lines from the window's thread, so run has
// nothing to do.

#include "gui/DrawImageEventHandler.h"
#include "gui/QuvSplash.h"

#include <osg/ref_ptr>

class QuvDefaultSplash : public QuvSplash
{
public:
    // "Default splash".
    const char* getName() const override { return "Default splash"; }
    // Returns at once.
    void run(const quv::Data&) override {}
    // Makes the painter for "window" (a quv::win::HWND; quv::bad_any_cast when
    // missing or of another type) and subscribes it to WM_PAINT, WM_SIZE,
    // WM_MOVE and WM_TIMER. Nothing while a painter exists.
    void start(const quv::Data& data) override;
    // Unsubscribes and releases the painter.
    void stop(const quv::Data& data) override;
    // Hands the lines to the painter (kept for a painter made later).
    void setStatus(const std::vector<std::string>& lines) override;

    // The painter; null while stopped.
    DrawImageEventHandler* painter() const { return _painter.get(); }

protected:
    // As stop.
    ~QuvDefaultSplash() override;

private:
    void releasePainter();

    osg::ref_ptr<DrawImageEventHandler> _painter;
    std::vector<std::string> _lines{std::string()};
};
