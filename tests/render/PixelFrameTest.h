#pragma once
// A test on the engine's running window that reads pixels of whole frames,
// and quads placed straight ahead of view 0's eye.

#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"

#include <utility>
#include <vector>

namespace quvtest {

// The height of the views' eye: they stand at (0, 1.82, 0) looking along -z
// of the scene graph.
constexpr float kViewEyeHeight = 1.82f;

// A flat-coloured quad of half-size h centred on the view axis at a distance.
inline osg::Geode* quadAhead(float h, const osg::Vec4& colour, float distance = 5.0f)
{
    return flatQuad(-h, kViewEyeHeight - h, h, kViewEyeHeight + h, -distance, colour);
}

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
