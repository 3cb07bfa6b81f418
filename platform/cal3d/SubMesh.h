#pragma once
// osgCal3D::SubMesh: the drawable of one Cal3D sub-mesh of a model. Its
// vertices and normals are skinned on the CPU (Cal3D's physique, morph
// targets included) when its model updates, in the update traversal, never
// while drawing; its bound follows. It draws the sub-mesh's faces at the
// model's level of detail with the state set of its material.
// Stand-in: drawing does not set quvfx_HardwareSkinning and quvfx_BoneTransform, so the hardware skinning effect stays idle.

#include <osg/Array>
#include <osg/Geometry>

class CalCoreSubmesh;
class CalModel;

namespace osgCal3D {

class SubMesh : public osg::Geometry
{
public:
    // The drawable of sub-mesh `submesh` of mesh `mesh` of the model, with
    // the material's state set (none when null) and the core's texture
    // coordinates of map 0.
    SubMesh(CalModel* model, int mesh, int submesh, osg::StateSet* material);

    // Skins the vertices and normals (and tangents) from the model's
    // current skeleton and morph weights; follows a changed level of detail.
    void skin();

    // Puts the tangent space of texture map 0 (x, y, z, and the binormal's
    // sign) in the vertex attribute array of the index, skinned with the
    // vertices; a negative index removes it. Nothing for a sub-mesh without
    // texture coordinates.
    void setTangentIndex(int index);
    // The tangent attribute index; -1 for none.
    int getTangentIndex() const { return _tangentIndex; }
    // The number of distinct bones that move this sub-mesh's vertices: the
    // bone palette a hardware skinning pass would need for it.
    int getMaxBonesPerSkinningMesh() const { return _boneCount; }

    // The mesh and sub-mesh indices.
    int getMeshIndex() const { return _mesh; }
    int getSubmeshIndex() const { return _submesh; }

protected:
    ~SubMesh() override;

private:
    void updateFaces();

    CalModel* _model;
    int _mesh;
    int _submesh;
    int _faceCount = -1;
    int _tangentIndex = -1;
    int _boneCount = 0;
    osg::ref_ptr<osg::Vec3Array> _vertices;
    osg::ref_ptr<osg::Vec3Array> _normals;
    osg::ref_ptr<osg::Vec4Array> _tangents;
    osg::ref_ptr<osg::DrawElementsUInt> _faces;
};

} // namespace osgCal3D
