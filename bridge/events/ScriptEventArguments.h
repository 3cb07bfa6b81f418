#pragma once
// The argument builders of the built-in event ids 0..38: what a script
// handler of each event receives, and the bookkeeping that rides on every
// delivery whether a script wants the event or not (input time, timer time,
// director signals, the cluster's frame synchronisation, removed objects).

#include "bridge/PythonApi.h"

namespace quv {
class Event;
} // namespace quv

namespace QuvPython {

// A builder records what its event records; when wanted (the caller holds
// the interpreter lock) it returns a new argument tuple, else null. Null too
// when the script object cannot be made.
using EventArgumentBuilder = PyObject* (*)(const quv::Event& event, bool wanted);

// The builder of a built-in id; null for 36, 38 and ids outside 0..38.
EventArgumentBuilder EventArgumentBuilderFor(int eventId);

// Time (the event's) of the last key, mouse button, wheel, move,
// double-click or character event; 0 before the first.
double LastInputTime();
// The elapsed time of the last timer or update event, or of the frame after
// a timer delivery (command 267 reads it).
double TimerElapsed();
void SetTimerElapsed(double seconds);

} // namespace QuvPython
