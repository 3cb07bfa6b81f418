#pragma once
// Tangent space for normal mapping: tangent and binormal vertex attributes
// generated from a texture unit's coordinates, for shaders and effects that
// bind those attributes. Arrays a geometry already has at an index are kept.
// Stand-in: named sub-node search, the unit option, avatar sub-meshes and the warning are not built yet.

#include <string>

namespace osg {
class Drawable;
class Node;
} // namespace osg

// generateTangentData for every drawable below the root. Nothing for a null root.
void generateTangents(osg::Node* root, const std::string& name, int flags, int unit, int tangentIndex,
                      int binormalIndex);

// Gives a geometry the tangent array at tangentIndex and the binormal array at
// binormalIndex where it has none there (a negative index asks for none);
// other drawables are left alone.
void generateTangentData(osg::Drawable* drawable, int unit, int tangentIndex, int binormalIndex);
