#include "gui/QuvGPUTimer.h"

#include <osg/Drawable>
#include <osg/GLExtensions>
#include <osg/State>

namespace {

class GLQueries : public QuvGPUTimer::Queries
{
public:
    explicit GLQueries(osg::GLExtensions* extensions) : _gl(extensions) {}

    unsigned generate() override
    {
        GLuint id = 0;
        _gl->glGenQueries(1, &id);
        return id;
    }
    void stamp(unsigned id) override { _gl->glQueryCounter(id, GL_TIMESTAMP); }
    bool available(unsigned id) override
    {
        GLint ready = 0;
        _gl->glGetQueryObjectiv(id, GL_QUERY_RESULT_AVAILABLE, &ready);
        return ready != 0;
    }
    std::uint64_t result(unsigned id) override
    {
        GLuint64 stamp = 0;
        _gl->glGetQueryObjectui64v(id, GL_QUERY_RESULT, &stamp);
        return stamp;
    }

private:
    osg::ref_ptr<osg::GLExtensions> _gl;
};

} // namespace

namespace {

osg::GLExtensions* timerExtensions(osg::State* state)
{
    osg::GLExtensions* gl = state ? state->get<osg::GLExtensions>() : nullptr;
    if (!gl || !(gl->isTimerQuerySupported || gl->isARBTimerQuerySupported) || !gl->glGenQueries ||
        !gl->glQueryCounter || !gl->glGetQueryObjectiv || !gl->glGetQueryObjectui64v)
        return nullptr;
    return gl;
}

} // namespace

bool QuvGPUTimer::supported(osg::State* state) { return timerExtensions(state) != nullptr; }

QuvGPUTimer* QuvGPUTimer::create(osg::State* state)
{
    osg::GLExtensions* gl = timerExtensions(state);
    return gl ? new QuvGPUTimer(std::make_unique<GLQueries>(gl)) : nullptr;
}

QuvGPUTimer::QuvGPUTimer(std::unique_ptr<Queries> queries) : _queries(std::move(queries)) {}

unsigned QuvGPUTimer::takeId()
{
    if (_free.empty())
        return _queries->generate();
    const unsigned id = _free.back();
    _free.pop_back();
    return id;
}

void QuvGPUTimer::begin(int frameNumber)
{
    const unsigned start = takeId();
    const unsigned end = takeId();
    _queries->stamp(start);
    _pending.push_back({start, end, frameNumber});
}

void QuvGPUTimer::end()
{
    if (!_pending.empty())
        _queries->stamp(_pending.back().end);
}

double QuvGPUTimer::collect()
{
    if (_pending.empty())
        return 0.0;
    const int frame = _pending.front().frameNumber;
    double seconds = 0.0;
    for (auto pair = _pending.begin(); pair != _pending.end() && pair->frameNumber == frame;)
    {
        if (!_queries->available(pair->end))
        {
            ++pair;
            continue;
        }
        const std::uint64_t start = _queries->result(pair->start);
        const std::uint64_t end = _queries->result(pair->end);
        _free.push_back(pair->start);
        _free.push_back(pair->end);
        seconds += static_cast<double>(end - start) * 1e-9;
        pair = _pending.erase(pair);
    }
    return seconds;
}
