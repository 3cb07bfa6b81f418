#pragma once
// The built-in uniforms of every stage the engine draws (a window eye, a
// render-to-texture camera, a HUD), written into a state set that the cull
// visitor pushes around the stage's subgraph:
//   "quv_ScreenSize" ivec2      stage viewport size in whole pixels (only with a viewport)
//   "quv_ClearColor" vec4       stage clear colour
//   "quv_ViewMatrix", "quv_ViewMatrixInverse" mat4   stage initial view matrix and inverse
//   "quv_NearFarPlane" vec2     near/far of the stage's projection after the subgraph's cull
// and with uniform-mode bit 1 (main camera) also "quv_MainViewMatrix",
// "quv_MainViewMatrixInverse", "quv_MainProjectionMatrix" (the clamped
// projection) and "quv_MainNearFarPlane". Uniform-mode bit 2 adds a
// RenderStageAttribute. Values written after the cull are those the draw sees,
// since the draw follows the whole cull.

#include <osg/Matrixd>

namespace osg {
class StateSet;
} // namespace osg
namespace osgUtil {
class CullVisitor;
} // namespace osgUtil

namespace quvosg {

// Uniform-mode bits.
enum UniformMode : unsigned int
{
    UNIFORM_MODE_MAIN_CAMERA = 1,  // the main-camera uniforms
    UNIFORM_MODE_RENDER_STAGE = 2, // the render-stage record
};

// Before the subgraph's cull: the view, size and colour uniforms, the
// render-stage record, and a fresh (empty) custom projection list on the stage.
void applyCameraUniforms(osg::StateSet* target, osgUtil::CullVisitor* cullVisitor, unsigned int mode);

// After the subgraph's cull: the near/far and projection uniforms, then the
// stage's custom projection callbacks in order, after which the list is emptied.
void applyProjectionUniforms(osg::StateSet* target, osgUtil::CullVisitor* cullVisitor, unsigned int mode);

// The projection on top of the visitor's stack, clamped to the near/far
// planes the visitor computed when it computes them; else the planes of a
// frustum or ortho projection. False (near 0, far 1) for any other projection.
bool computeProjectionNearFar(osgUtil::CullVisitor* cullVisitor, osg::Matrixd& projection, double& zNear,
                              double& zFar);

} // namespace quvosg
