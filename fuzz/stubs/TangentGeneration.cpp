// Tangent generation for the composition fuzz target. The target composes
// effects without a scene, so no effect is ever placed on geometry and the
// engine's generator (which walks named nodes, avatar meshes and the options)
// is not linked: these do nothing.

#include "scene/TangentGeneration.h"

void generateTangents(osg::Node*, const std::string&, int, int, int, int) {}

void generateTangentData(osg::Drawable*, int, int, int) {}
