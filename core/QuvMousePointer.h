#pragma once
// quvmouse::Pointer: turns raw relative mouse motion into pointer motion the
// way the desktop's own pointer would move, so a captured cursor feels like
// the desktop cursor.

#include "core/Referenced.h"

namespace quvmouse {

class Pointer : public quv::Referenced
{
public:
    // Forgets the motion history.
    virtual void reset() = 0;
    // The pointer motion (x, y) for one raw motion (dx, dy).
    virtual void move(int dx, int dy, int& x, int& y) = 0;
};

// A new pointer for the current user's mouse settings.
Pointer* createPointer();

} // namespace quvmouse
