#pragma once
// The composers of the shadow passes ("Pass Shadow"): only effects that take
// part in the pass "Shadow" add units to them, in "<PreTransform:Scoped>"
// (e.g. hardware skinning moving the vertex).

namespace quvshadow {

// Directional and spot lights: only depth is written.
extern const char* const kDepthShadowComposer;

// Point lights: the distance from the light over the uniform "light_range",
// packed into the four 8-bit channels, most significant in red.
extern const char* const kCubeShadowComposer;

} // namespace quvshadow
