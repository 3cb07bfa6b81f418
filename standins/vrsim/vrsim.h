#pragma once
// Control side of the simulated headset runtime (libquv_vrsim.so): tests set
// up devices, poses, buttons, meshes and models, and read back what the
// extension asked of the runtime. The runtime side is the quvvr_* entry
// points of extensions/openvr/vr_calls.h. Every call acts at once; nothing
// runs on a thread of its own.

#ifdef __cplusplus
extern "C" {
#endif

// Back to the start: no devices, default matrices, meshes and models, empty records.
void vrsim_reset(void);

// Device slot 0 to 15: its class (1 HMD, 2 controller, 3 generic tracker,
// 4 tracking reference) and whether it is connected; other indices are ignored.
void vrsim_set_device(int index, int device_class, int connected);
// Its pose: the valid flag and the 3×4 device-to-absolute matrix, row by row.
void vrsim_set_pose(int index, int valid, const float* matrix12);
void vrsim_set_float_property(int index, int property, float value);
// A null value removes the property.
void vrsim_set_string_property(int index, int property, const char* value);
// The controller state of a device: pressed and touched words, axes as five (x, y) pairs (10 floats, may be null).
void vrsim_set_controller_state(int index, unsigned long long pressed, unsigned long long touched, const float* axes10);
// While set, every controller state read fails.
void vrsim_fail_state_read(int fail);
// While set, asking for the compositor fails.
void vrsim_fail_compositor(int fail);
// While set, the runtime refuses to start (init error 108).
void vrsim_fail_init(int fail);

void vrsim_set_render_size(unsigned width, unsigned height);
// Row-major 4×4 projection of an eye (0 left, 1 right).
void vrsim_set_projection(int eye, const float* matrix16);
// Row-major 3×4 eye-to-head transform of an eye.
void vrsim_set_eye_to_head(int eye, const float* matrix12);
// The hidden-area mesh of an eye: 2 floats per vertex, 3 vertices per triangle.
void vrsim_set_hidden_mesh(int eye, const float* xy, int triangle_count);

// Registers (or replaces) a render model: 8 floats per vertex (position,
// normal, texture coordinate), 3 indices per triangle, and an RGBA texture
// (null rgba: a model without texture).
void vrsim_add_render_model(const char* name, const float* vertices8, int vertex_count, const unsigned short* indices,
                            int triangle_count, int texture_width, int texture_height, const unsigned char* rgba);
// Removes a render model; later loads of the name fail.
void vrsim_remove_render_model(const char* name);

// Haptic pulses so far, and the last one's device, axis and duration in µs.
int vrsim_get_haptic_count(void);
void vrsim_get_last_haptic(int* device, int* axis, int* microseconds);
// The prediction time of the last predicted pose read; -1 before any.
float vrsim_get_prediction_seconds(void);

// The calls the extension made, one per line ("Init", "Shutdown", "Submit 0",
// "Submit 1", "WaitGetPoses", "GetDeviceToAbsoluteTrackingPose",
// "LoadRenderModel <name>", "FreeRenderModel <name>", "GetCompositor"),
// written into text (NUL-terminated, cut to capacity); returns the full length.
int vrsim_get_call_log(char* text, int capacity);
void vrsim_clear_call_log(void);
// Adds a line of the caller's own to the call log (tests mark their own steps with it).
void vrsim_note(const char* text);

// Submissions so far for the eye (0 left, 1 right).
int vrsim_get_submit_count(int eye);
// The last submitted image of the eye as RGBA8, bottom row first: the bytes
// written, -1 when there is none or capacity is too small.
int vrsim_get_submitted_image(int eye, unsigned char* rgba, int capacity, int* width, int* height);

#ifdef __cplusplus
}
#endif
