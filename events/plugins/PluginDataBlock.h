#pragma once
// The float block the engine makes for a plug-in record once the plug-in has
// set its count.

// `count` floats, all 0.0; null, with the count made 0, when the count is not above 0.
inline float* makePluginDataBlock(int& count)
{
    if (count > 0)
        return new float[count]();
    count = 0;
    return nullptr;
}
