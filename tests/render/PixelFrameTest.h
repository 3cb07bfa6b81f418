#pragma once
// A test on the engine's running window that reads pixels of whole frames.

#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"

#include <utility>
#include <vector>

namespace quvtest {

// The height of the views' eye (quadAhead of WindowPixels.h stands quads there).
constexpr float kViewEyeHeight = kEyeHeight;

class PixelFrameTest : public RunningWindowTest
{
protected:
    void TearDown() override
    {
        if (_reader)
            _reader->stop();
    }

    // Runs one frame and answers the colours at the points.
    std::vector<RGB> frameReading(std::vector<std::pair<int, int>> points)
    {
        if (_reader)
            _reader->stop();
        _reader = new PixelReader(std::move(points));
        _reader->listen();
        frame(*EngineEnvironment::engine());
        return _reader->pixels;
    }

private:
    osg::ref_ptr<PixelReader> _reader;
};

} // namespace quvtest
