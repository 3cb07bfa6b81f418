#include "render/profiler/DrawCallTimer.h"

#include "core/Clock.h"
#include "platform/Thread.h"

#include <osg/GL>
#include <osg/GLExtensions>

namespace {

const GLenum kTimeElapsed = 0x88BF;
const GLenum kQueryResult = 0x8866;
const GLenum kQueryResultAvailable = 0x8867;
const std::size_t kQueryBatch = 1000;

} // namespace

DrawCallTimer* DrawCallTimer::create(osg::GLExtensions* extensions)
{
    if (extensions && (extensions->isTimerQuerySupported || extensions->isARBTimerQuerySupported) &&
        extensions->glGenQueries && extensions->glGetQueryObjectui64v)
        return new DrawCallTimerGPU(extensions);
    return new DrawCallTimerCPU;
}

DrawCallTimerGPU::DrawCallTimerGPU(osg::GLExtensions* extensions) : _extensions(extensions)
{
    grow();
}

void DrawCallTimerGPU::grow()
{
    const std::size_t first = _queries.size();
    _queries.resize(first + kQueryBatch);
    _extensions->glGenQueries(static_cast<GLsizei>(kQueryBatch), &_queries[first]);
}

void DrawCallTimerGPU::beginCall()
{
    if (_used >= _queries.size())
        grow();
    _extensions->glBeginQuery(kTimeElapsed, _queries[_used]);
    ++_used;
}

unsigned DrawCallTimerGPU::endCall()
{
    _extensions->glEndQuery(kTimeElapsed);
    return static_cast<unsigned>(_used - 1);
}

void DrawCallTimerGPU::finish()
{
    glFinish();
    if (_used == 0)
        return;
    for (int poll = 0; poll < 5; ++poll)
    {
        if (poll > 0)
            quv::platform::sleepSeconds(0.010);
        GLint available = 0;
        _extensions->glGetQueryObjectiv(_queries[_used - 1], kQueryResultAvailable, &available);
        if (available)
            return;
    }
}

double DrawCallTimerGPU::getTime(unsigned index)
{
    if (index >= _used)
        return 0.0;
    GLuint64 nanoseconds = 0;
    _extensions->glGetQueryObjectui64v(_queries[index], kQueryResult, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-6;
}

void DrawCallTimerCPU::beginCall()
{
    glFinish();
    _start = quv::getTime();
}

unsigned DrawCallTimerCPU::endCall()
{
    glFinish();
    _times.push_back((quv::getTime() - _start) * 1000.0);
    return static_cast<unsigned>(_times.size() - 1);
}
