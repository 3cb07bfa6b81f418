#pragma once
// The scene graphs behind the extension's model files, built from the
// runtime's data. Each reports its failure on the standard error stream and
// returns null.

#include <osg/Camera>
#include <osg/Geode>

#include <string>

namespace parvexmodel {

// A camera drawing both eyes' hidden-area meshes at the nearest depth, each
// geode hidden from the other eye's cull mask (the left eye draws with mask
// 8, the right with 16); an eye without triangles adds nothing. Null without
// the runtime's system interface.
osg::ref_ptr<osg::Camera> buildHiddenMeshScene();

// A geode holding the textured geometry of the runtime's render model of that
// name. Triangles with an index at or past the vertex count are dropped (one
// warning per model); a model without texture bytes gets no image or
// texture. Null without the render-model interface or when the load fails.
osg::ref_ptr<osg::Geode> buildRenderModelScene(const std::string& name);

} // namespace parvexmodel
