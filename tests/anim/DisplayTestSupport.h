#pragma once
// Helpers of the avatar and face drawing tests: a running window of 320 x
// 240 whose clear colour is blue, frames at an engine time the test sets,
// and pixels read before the swap.

#include "tests/render/WindowPixels.h"
#include "tests/render/WindowTestSupport.h"

#include <utility>
#include <vector>

namespace avatartest {

// The view's eye stands at (0, 1.82, 0) looking along -z of the scene graph,
// which is +z of the facade.
constexpr float kEyeHeight = 1.82f;

class DrawingTest : public quvtest::RunningWindowTest
{
protected:
    void SetUp() override
    {
        quvtest::RunningWindowTest::SetUp();
        if (!started())
            return;
        engine().Window_SetClearColor(0, 0.0f, 0.0f, 1.0f, 1.0f);
    }

    void TearDown() override
    {
        if (_reader)
            _reader->stop();
        for (int id : added)
            engine().Node_Remove(id, false);
    }

    static Quv& engine() { return *quvtest::EngineEnvironment::engine(); }

    // One frame whose engine time is `time`, `elapsed` after the last one;
    // the colours at the points.
    std::vector<quvtest::RGB> frameAt(double time, double elapsed, std::vector<std::pair<int, int>> points = {})
    {
        if (_reader)
            _reader->stop();
        _reader = new quvtest::PixelReader(std::move(points));
        _reader->listen();
        engine().BeginFrame();
        engine().Frame_SetTimeStamp(time, elapsed);
        engine().Update();
        engine().Draw();
        return _reader->pixels;
    }

    // One frame 0.1 s after the last; the colours at the points.
    std::vector<quvtest::RGB> frame(std::vector<std::pair<int, int>> points = {})
    {
        _time += 0.1;
        return frameAt(_time, 0.1, std::move(points));
    }

    double time() const { return _time; }

    // Nodes the test added; removed when it ends, so that tests run in one
    // process see only their own.
    std::vector<int> added;

    // Points of the window on a grid with the step, left to right, bottom to top.
    static std::vector<std::pair<int, int>> grid(int step)
    {
        std::vector<std::pair<int, int>> points;
        for (int y = step / 2; y < 240; y += step)
            for (int x = step / 2; x < 320; x += step)
                points.emplace_back(x, y);
        return points;
    }

    static bool isClear(const quvtest::RGB& c) { return c[0] < 20 && c[1] < 20 && c[2] > 235; }

private:
    osg::ref_ptr<quvtest::PixelReader> _reader;
    double _time = 1000.0;
};

} // namespace avatartest
