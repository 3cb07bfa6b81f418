#pragma once
// quvosg::FrameStamp: the frame stamp handed to the scene graph, with the
// simulation time elapsed since the previous frame.

#include <osg/FrameStamp>

namespace quvosg {

class FrameStamp : public osg::FrameStamp
{
public:
    // Simulation seconds since the previous frame (0 while paused).
    double getSimulationDelta() const { return _simulationDelta; }
    void setSimulationDelta(double delta) { _simulationDelta = delta; }

protected:
    ~FrameStamp() override = default;

private:
    double _simulationDelta = 0.0;
};

} // namespace quvosg
