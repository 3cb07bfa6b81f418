#pragma once
// WindowRoot: the root a window's scene view culls ("QuvWindow_Root"). It
// knows its window (not owned: the window owns the root) and hands out the
// pick surface of the layer a node below it is drawn in.

#include "render/QuvPickSurface.h"

#include <osg/Group>

class QuvWindow;

class WindowRoot : public osg::Group, public QuvPickSurfaceFactory
{
public:
    explicit WindowRoot(QuvWindow* window) : _window(window) {}

    // The window drawing this root; null once the window is gone.
    QuvWindow* getWindow() const { return _window; }
    // The window forgets itself here before it goes.
    void clearWindow() { _window = nullptr; }

    // A window surface (eye -1) over the layer the path first passes: the
    // overlay ("QuvWindow_Overlay"), the left scene's screen layer
    // ("QuvScene_Screen") or its world ("QuvScene_World"); the left scene's
    // world for any other path. Null once the window is gone or without a
    // left scene.
    osg::ref_ptr<QuvPickSurface> createPickSurface(const osg::NodePath& path) override;

protected:
    ~WindowRoot() override = default;

private:
    QuvWindow* _window;
};
