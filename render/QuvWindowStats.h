#pragma once
// QuvWindowStats: what one window measured while drawing its last frame.

struct QuvWindowStats
{
    int primitives = 0;  // primitives of the last cull
    int drawables = 0;   // drawables of the last cull
    double cullTime = 0.0;
    double drawTime = 0.0;
    double gpuTime = 0.0;
};
