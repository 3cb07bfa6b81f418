#pragma once
// QuvGPUTimer: GPU time of the frames drawn through one graphics state, from
// GL timestamp queries read back a few frames later.
// Stand-in: GPU timing comes with the statistics overlay; no timer is ever made.

#include "core/Referenced.h"

namespace osg {
class State;
} // namespace osg

class QuvGPUTimer : public quv::Referenced
{
public:
    // A timer when the context supports timer queries; null for now.
    static QuvGPUTimer* create(osg::State* /*state*/) { return nullptr; }
    // Opens the frame's timestamp pair.
    void begin(int /*frameNumber*/) {}
    // Closes it.
    void end() {}
    // Seconds of the oldest finished frame; 0 when none finished.
    double collect() { return 0.0; }

protected:
    ~QuvGPUTimer() override = default;
};
