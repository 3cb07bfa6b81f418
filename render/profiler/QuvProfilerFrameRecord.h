#pragma once
// The 168-byte frame record the engine hands to the profiler link once per
// frame. Its layout is part of the profiler protocol (little-endian).

#include <cstddef>
#include <cstdint>

struct QuvProfilerFrameRecord
{
    std::int32_t frameNumber;      // frame number minus one
    std::int32_t unused;
    std::int64_t processMemoryMB;
    std::int64_t gpuMemoryMB;      // in use at the end of the previous frame
    std::int64_t scriptMemory;
    std::int64_t primitives;       // summed over windows
    std::int64_t drawables;        // summed over windows
    std::int64_t hookedGLCalls;    // of the last profiled frame
    double frameTime;
    double updateTime;
    double cullTime;
    double drawTime;
    double swapTime;
    double gpuTime;
    double scriptTotalTime;
    double scriptActualTime;
    double composerTime;
    std::int64_t resourceCount;    // root resource context's count plus one
    std::int64_t nodeCount;
    std::int64_t textureCount;
    std::int64_t mediaCount;
    std::int64_t windowCount;
};

static_assert(sizeof(QuvProfilerFrameRecord) == 168, "the profiler expects 168 bytes");
static_assert(offsetof(QuvProfilerFrameRecord, frameTime) == 56, "profiler record layout");
static_assert(offsetof(QuvProfilerFrameRecord, resourceCount) == 128, "profiler record layout");
