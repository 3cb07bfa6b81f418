#pragma once
// QuvRenderStats: the statistics of the last frame, zeroed at every frame start.

#include <cstdint>

struct QuvRenderStats
{
    double frameTime = 0.0;    // between the starts of this and the previous frame
    double updateTime = 0.0;   // frame start to the start of drawing
    double cullTime = 0.0;     // summed over windows
    double drawTime = 0.0;     // summed over windows
    double swapTime = 0.0;     // end of drawing to end of frame, swap and waits included
    double gpuTime = 0.0;      // summed over windows
    double composerTime = 0.0; // the shader composer's time in the frame
    std::int32_t primitives = 0;
    std::int32_t drawables = 0;
    std::int32_t gpuMemoryMB = 0;     // at the end of the previous frame
    std::int32_t processMemoryMB = 0;
};
