#pragma once
// Tangent space for normal mapping: tangent, binormal (and for bump mapping
// normal) vertex attributes generated from a texture unit's coordinates, for
// shaders and effects that bind those attributes. Arrays a geometry already
// has at an index are kept.

#include "scene/NamedNodeVisitor.h"

namespace osg {
class Drawable;
class Geometry;
class Node;
} // namespace osg

// Every drawable in reach gets generateTangentData with the visitor's unit and
// indices; each counts as handled.
class GenerateTangentVisitor : public quvosg::NamedNodeVisitor
{
public:
    GenerateTangentVisitor(const std::string& name, unsigned options, int unit, int tangentIndex,
                           int binormalIndex);
    bool handleDrawable(osg::Drawable& drawable) override;

    int unit;
    int tangentIndex;
    int binormalIndex;
};

// generateTangentData for every drawable below the root or its sub-nodes of
// that name. Nothing for a null root.
void generateTangents(osg::Node* root, const std::string& name, int flags, int unit, int tangentIndex,
                      int binormalIndex);

// Gives a geometry the tangent array at tangentIndex and the binormal array at
// binormalIndex where it has none there (a negative index asks for none); an
// avatar sub-mesh only takes the tangent index; other drawables are left
// alone. A negative unit means the option "quv.shader.normal_map_unit"
// (default 0); a geometry without coordinates on the unit uses unit 0. When no tangent space can be made, logs
// "** WARNING: Could not generate tangent/binormal data for geometry '<name>'"
// (the geometry's name, else its first geode's) and sets nothing.
void generateTangentData(osg::Drawable* drawable, int unit, int tangentIndex, int binormalIndex);

// generateTangentData for one geometry, also setting the generated normals at
// normalIndex (negative: none) where the geometry has none there.
void generateTangentSpace(osg::Geometry& geometry, int unit, int tangentIndex, int binormalIndex,
                          int normalIndex);
