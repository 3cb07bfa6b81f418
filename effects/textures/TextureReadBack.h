#pragma once
// Reads a texture back from the graphics context: for render textures, whose
// pixels exist only on the GPU. Needs the context current on the calling
// thread with its graphics state.

namespace osg {
class Image;
class State;
class Texture;
} // namespace osg

// A new image of the texture's face (a cube face in the engine's numbering)
// in the GL data type (negative: unsigned byte), bound and uploaded through
// the state first; null without a state or texture, on a GL error, or when
// nothing was read.
osg::Image* readTextureImage(osg::Texture* texture, osg::State* state, int face, int type);
