#pragma once
// The link to the external frame profiler and its GL call hooks.
// Stand-in: the profiler link is not built yet; no link can be made and no
// hooks are installed.

#include "core/Referenced.h"

namespace osg {
class State;
}

namespace quv {

class profiler_client : public Referenced
{
public:
    // A link for the current process; null when none can be made.
    static profiler_client* create() { return nullptr; }
    // Whether the profiler tool is connected.
    bool isConnected() const { return false; }
};

// Whether the GL call hooks are installed.
inline bool profiler_hooks_installed() { return false; }
// Installs the GL call hooks on the graphics state.
inline void profiler_install_hooks(osg::State*) {}
// Removes the GL call hooks.
inline void profiler_remove_hooks() {}

} // namespace quv
