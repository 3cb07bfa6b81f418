#pragma once
// WindowRoot: the root a window's scene view culls ("QuvWindow_Root"). It
// knows its window (not owned: the window owns the root) so that picking can
// find the layer a picked node was drawn in.
// Stand-in: picking is not built yet; the root makes no pick surfaces.

#include <osg/Group>

class QuvWindow;

class WindowRoot : public osg::Group
{
public:
    explicit WindowRoot(QuvWindow* window) : _window(window) {}

    // The window drawing this root; null once the window is gone.
    QuvWindow* getWindow() const { return _window; }
    // The window forgets itself here before it goes.
    void clearWindow() { _window = nullptr; }

protected:
    ~WindowRoot() override = default;

private:
    QuvWindow* _window;
};
