#pragma once
// Copying what has been drawn so far into a texture, for effects, frame grabs
// and the draw-call inspection. From a multisampled frame-buffer stage the
// rectangle is first resolved into the stage's resolve frame buffer (depth for
// a depth texture, colour otherwise) and copied from there.

namespace osg {
class State;
class Texture2D;
} // namespace osg

namespace quvosg {

// Copies the area of the innermost frame-buffer stage's viewport (else of the
// last applied viewport) into the texture. Nothing without an applied viewport.
void copyScreenToTexture(osg::State& state, osg::Texture2D* texture);

} // namespace quvosg
