#pragma once
// DrawCallTimer: times the draw calls of one recorded frame, on the GPU with
// timer queries where the context has them, else on the CPU around glFinish.
// Render thread only.

#include <osg/Referenced>

#include <cstdint>
#include <vector>

namespace osg {
class GLExtensions;
}

class DrawCallTimer : public osg::Referenced
{
public:
    // Forgets the calls of the previous frame.
    virtual void reset() = 0;
    // Waits until the frame's times can be read.
    virtual void finish() = 0;
    // Starts timing a call.
    virtual void beginCall() = 0;
    // Ends timing the call; its index for `getTime`.
    virtual unsigned endCall() = 0;
    // The call's time in milliseconds (0 for an unknown index).
    virtual double getTime(unsigned index) = 0;

    // The GPU timer when the extensions offer timer queries, else the CPU timer.
    static DrawCallTimer* create(osg::GLExtensions* extensions);
};

// Timer queries (GL_TIME_ELAPSED), 1000 ids at a time; ids are never deleted.
class DrawCallTimerGPU : public DrawCallTimer
{
public:
    explicit DrawCallTimerGPU(osg::GLExtensions* extensions);
    void reset() override { _used = 0; }
    void finish() override;
    void beginCall() override;
    unsigned endCall() override;
    double getTime(unsigned index) override;
    // Query ids made so far.
    std::size_t idCount() const { return _queries.size(); }

private:
    void grow();

    osg::GLExtensions* _extensions;
    std::vector<unsigned> _queries;
    std::size_t _used = 0;
};

class DrawCallTimerCPU : public DrawCallTimer
{
public:
    void reset() override { _times.clear(); }
    void finish() override {}
    void beginCall() override;
    unsigned endCall() override;
    double getTime(unsigned index) override { return index < _times.size() ? _times[index] : 0.0; }

private:
    double _start = 0.0;
    std::vector<double> _times;
};
