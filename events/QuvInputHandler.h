#pragma once
// QuvInputHandler: queues keyboard and mouse input from the window thread and
// delivers it on the main thread once per frame.
// Stand-in: nothing is queued and update delivers nothing yet.

#include "core/Referenced.h"

class QuvInputHandler : public quv::Referenced
{
public:
    // Per frame on the main thread: sends the queued input events.
    void update() {}
};
