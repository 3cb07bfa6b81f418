#pragma once
// Where cull and draw code finds the view of the non-stereo (centre) eye and
// the stage's view, whatever eye is being drawn. Node transforms use these for
// their absolute reference frames.

#include <osg/Matrixd>

namespace osg {
class Object;
class State;
} // namespace osg
namespace osgUtil {
class CullVisitor;
class SceneView;
} // namespace osgUtil

namespace quvosg {

// The name of the uniform and of the user value that carry the mono view
// matrix of a camera.
constexpr const char* kMonoViewMatrix = "quv_MonoViewMatrix";

// The current render stage's initial view matrix, or null when the stage has none.
const osg::Matrixd* getInitialViewMatrix(osgUtil::CullVisitor* cullVisitor);

// Draw time: the first mat4 uniform "quv_MonoViewMatrix" on the state's stack
// of applied state sets, outermost first; else the state's initial view matrix.
osg::Matrixd getMonoViewMatrix(osg::State& state);

// Cull time: the current stage's user value "quv_MonoViewMatrix"; else the
// root stage camera's user value, else that camera's view matrix; identity
// when the root stage has no camera.
osg::Matrixd getMonoViewMatrix(osgUtil::CullVisitor* cullVisitor);

// Sets "quv_MonoViewMatrix" and "quv_MonoViewMatrixInverse" on the scene
// view's local state set when it has one, and stores the matrix as the user
// value "quv_MonoViewMatrix" on its camera. Nothing for a null scene view.
void setMonoViewMatrix(osgUtil::SceneView* sceneView, const osg::Matrixd& matrix);

// Stores the mono viewport size as the int user values
// "quv_MonoViewportWidth" and "quv_MonoViewportHeight".
void setMonoViewportSize(osg::Object* object, int width, int height);

// Reads the mono viewport size back; false (outputs untouched) unless both values exist.
bool getMonoViewportSize(const osg::Object* object, int& width, int& height);

} // namespace quvosg
