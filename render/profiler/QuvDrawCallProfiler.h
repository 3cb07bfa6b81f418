#pragma once
// The draw-call profiler: GL entry-point hooks on the render thread that
// count, time, name and cut off the draw calls of a frame.
// Stand-in: the hook library, the recording and the inspection view are not
// built yet; the hooks are never installed and nothing is recorded.

#include <cstdint>
#include <string>

namespace osg {
class State;
}

namespace quv {

// Whether the GL call hooks are installed.
inline bool profiler_hooks_installed() { return false; }
// Installs the GL call hooks on the graphics state's thread; false when it cannot.
inline bool profiler_install_hooks(osg::State*) { return false; }
// Removes the GL call hooks.
inline void profiler_remove_hooks() {}
// The inspection viewport: (0, 0, width, height).
inline void profiler_set_viewport_size(int, int) {}
// Bracket the drawing of all windows of a frame with the view flags and the selected call.
inline void profiler_begin_frame(unsigned, std::uint64_t) {}
inline void profiler_end_frame() {}
// Counted calls of the last profiled frame.
inline std::uint64_t profiler_get_draw_call_count() { return 0; }
// Styled JSON text of the last recorded frame and of the last selection.
inline std::string profiler_get_frame_json() { return std::string(); }
inline std::string profiler_get_selection_json() { return std::string(); }

} // namespace quv
