#pragma once
// What every composer has without writing it: the built-in globals and the
// units that define each mode. Both are process-wide, made once (on first
// use, from whichever thread) and never change.
//
// Built-in globals, in this order: "quvfx_TexCoord0" to "quvfx_TexCoord7"
// (a FragmentHeader unit "#define quvfx_TexCoord<i> gl_TexCoord[<i>].st"),
// then the uniform declarations of osg_FrameNumber (int), osg_FrameTime,
// osg_DeltaFrameTime (float), osg_ViewMatrix, osg_ViewMatrixInverse (mat4),
// quv_ClearColor (vec4), quv_ScreenSize (ivec2), quv_NearFarPlane (vec2),
// quv_ViewMatrix, quv_ViewMatrixInverse, quv_MonoViewMatrix and
// quv_MonoViewMatrixInverse (mat4). The globals only declare these; their
// values come from the scene view and the renderer.
//
// Mode units: for Lighting, Fog and Shadow a VertexHeader and a
// FragmentHeader unit of order -1000 with "#define QUVFX_LIGHTING",
// "#define QUVFX_FOG" or "#define QUVFX_SHADOW".

#include "effects/core/ComposerGlobal.h"

#include <osg/ref_ptr>

#include <vector>

namespace quvfx {

// The built-in globals in the order above (shared objects; do not change them).
const std::vector<osg::ref_ptr<ComposerGlobal>>& builtinGlobals();

// The two units of the mode (LightingMode, FogMode or ShadowMode); empty for any other value.
const ShaderUnitList& modeUnits(int mode);

} // namespace quvfx
