#pragma once
// Combining a bit mask (node masks, font hints, cull and clear masks) with new
// bits by an operation code.

// Operation 0 the value, 1 old OR value, 2 old AND NOT value, 3 old XOR
// value; any other code keeps the old mask.
inline unsigned applyMaskOperation(unsigned oldMask, unsigned value, int operation)
{
    switch (operation)
    {
    case 0:
        return value;
    case 1:
        return oldMask | value;
    case 2:
        return oldMask & ~value;
    case 3:
        return oldMask ^ value;
    default:
        return oldMask;
    }
}
