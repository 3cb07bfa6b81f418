#pragma once
// The filter of a sound mixer as scripts give it: type 1 low pass, 2 band
// pass, 3 high pass, 4 notch, any other value no filter; the frequency in
// hertz; Q.

struct QUV_AUDIO_FILTER_PARAMS
{
    int type = 0;
    float frequency = 0.0f;
    float q = 1.0f;
};
