#pragma once
// libquvhook: diverts calls of an exported function to a hook by patching
// the import slots (GOT entries of R_X86_64_JUMP_SLOT and R_X86_64_GLOB_DAT
// relocations) that name it, in every loaded module except the GL libraries
// themselves (libGL, libGLX, libGLdispatch, libOpenGL) and this library.
//
// Not caught: modules loaded after the install, and function pointers taken
// before it (the scene graph's extension tables are patched by the caller).
// Loaded by the draw-call profiler while profiling, unloaded at removal.

#ifdef __cplusplus
extern "C" {
#endif

// Diverts the exported function `entry` to `hook`; the caller keeps `entry`
// to call the original. `handle` is an 8-byte block, zeroed by the caller,
// that this library fills. `callback` is unused (null). 0 on success; nonzero
// when the entry has no exported name or a slot cannot be written (then no
// slot stays patched).
int quvhook_install(void* entry, void* hook, void* callback, void* handle);
// Records the threads the hook is meant for (an id of 0 is the calling
// thread); the hooks themselves let other threads through to the original.
// 0 on success.
int quvhook_set_acl(unsigned long* threadIds, int count, void* handle);
// Puts every patched slot back and frees what `handle` holds. 0 on success.
int quvhook_uninstall(void* handle);

#ifdef __cplusplus
}
#endif
