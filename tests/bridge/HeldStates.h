#pragma once
// Reading the window of a script that announces states ('state <name>') and
// holds each until the test has read it: the test writes the file
// 'read <name>' into the run's folder once its pixels are taken.

#include "tests/support/ScriptRun.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quvtest {

// The window's pixels at fractions of its size (y down), all from one image;
// (-1, -1, -1) each when the window could not be read.
inline std::vector<RGB> pixelsAt(ScriptRun& run, const std::vector<std::pair<double, double>>& points)
{
    std::vector<RGB> out(points.size(), RGB{-1, -1, -1});
    WindowImage image = run.capture();
    if (image)
        for (std::size_t i = 0; i < points.size(); ++i)
            out[i] = image.at(static_cast<int>(points[i].first * image.width),
                              static_cast<int>(points[i].second * image.height));
    return out;
}

// Waits for the state, then reads the points until `done` accepts them (a
// frame drawn before the state may still be on screen at first) or a bounded
// number of tries has passed, and releases the state. Empty when the state
// never came.
inline std::vector<RGB> readHeldState(ScriptRun& run, const std::string& state,
                                      const std::vector<std::pair<double, double>>& points,
                                      const std::function<bool(const std::vector<RGB>&)>& done)
{
    std::vector<RGB> pixels;
    if (!run.waitForOutput("state " + state + "\n"))
        return pixels;
    for (int i = 0; i < 200 && run.running(); ++i)
    {
        pixels = pixelsAt(run, points);
        if (done(pixels))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ofstream(run.path("read " + state)).put('\n');
    return pixels;
}

} // namespace quvtest
