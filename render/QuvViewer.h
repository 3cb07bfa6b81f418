#pragma once
// QuvViewer: the single viewer: frame clock, graphics state, global state set
// and the render surface.
// Stand-in: no window, frame clock or pagers yet; it holds the done flag, the
// graphics state, the global state set and the surface, and its begin-render-loop
// step only starts the input handler.

#include "core/Referenced.h"
#include "render/producer/RenderSurface.h"

#include <osg/State>
#include <osg/StateSet>
#include <osg/ref_ptr>

#include <atomic>

class QuvViewer : public quv::Referenced
{
public:
    // Hands the surface's input handler the done flag and stops it queueing
    // until the render loop begins.
    QuvViewer();
    ~QuvViewer() override;

    // Drops input that arrived before the loop and lets the handler queue.
    void beginRenderLoop();

    // True once the render surface's window and GL context exist.
    bool isRealized() const { return false; }
    // The done flag: set by Quit or by the window thread when the window
    // closes; the frame loop ends when it is true.
    bool getDone() const { return _done; }
    void setDone(bool done) { _done = done; }

    // The graphics state (with its own context id).
    osg::State* getState() const { return _state.get(); }
    // The state set applied beneath every window's scene.
    osg::StateSet* getGlobalStateSet() const { return _globalStateSet.get(); }
    // The render surface.
    Producer::RenderSurface* getRenderSurface() const { return _surface.get(); }

private:
    std::atomic<bool> _done{false};
    osg::ref_ptr<osg::State> _state;
    osg::ref_ptr<osg::StateSet> _globalStateSet;
    osg::ref_ptr<Producer::RenderSurface> _surface;
};
