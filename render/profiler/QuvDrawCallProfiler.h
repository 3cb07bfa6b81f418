#pragma once
// The draw-call profiler: while the profiler tool is attached, hooks on the
// GL entry points of the render thread count, time, name and cut off the
// draw calls of each frame. The hooks are put in place by libquvhook (loaded
// from <install>/bin), which patches the import slots of every loaded module;
// the scene graph's own glUseProgram and glBlitFramebuffer pointers are
// patched here. A frame is bracketed by `profiler_begin_frame` and
// `profiler_end_frame`; its view flags say what to do:
//   0x1 record the frame's calls as JSON, with times
//   0x2 with 0x4: show colour and depth of the selected call side by side
//   0x4 show the selected call's depth
//   0x8 every glViewport becomes (0, 0, 1, 1)
//   0x10 draw everything with a black program
//   0x40 suppress every counted call
// With a selected call (1-based), every counted call after it is
// suppressed and the call's output is shown at the window's lower left.
// Render thread only.

#include <cstdint>
#include <string>

namespace osg {
class State;
class Texture2D;
}

namespace quv {

// Whether the GL call hooks are installed (the hook library is loaded).
bool profiler_hooks_installed();
// Loads the hook library and hooks the GL entry points for the calling
// thread; true when installed (also when already). False, with nothing
// installed, without a state or when the library or one of its entries is
// missing. An entry that cannot be hooked logs "** WARNING: Failed to hook <entry>".
bool profiler_install_hooks(osg::State* state);
// Restores every hooked entry, unloads the library and frees the profiler's resources.
void profiler_remove_hooks();
// The inspection viewport: (0, 0, width, height).
void profiler_set_viewport_size(int width, int height);
// Brackets the drawing of all windows of a frame with the view flags and the selected call (0: none).
void profiler_begin_frame(unsigned flags, std::uint64_t selectedCall);
void profiler_end_frame();
// Counted calls of the last frame.
std::uint64_t profiler_get_draw_call_count();
// Styled JSON text of the last recorded frame, and of the last selection.
std::string profiler_get_frame_json();
std::string profiler_get_selection_json();
// Takes the selected call's image now (force: at the frame's end, for a depth view).
void profiler_capture_selected(bool force);
// Copies the current screen into the texture, re-creating it once on a GL error.
void profiler_copy_screen_to_texture(osg::Texture2D* texture);

} // namespace quv
