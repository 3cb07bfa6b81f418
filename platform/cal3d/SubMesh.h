#pragma once
// osgCal3D::SubMesh: the drawable of one Cal3D sub-mesh of a model. It draws
// the sub-mesh's faces at the model's level of detail with the state set of
// its material, skinned in one of two ways, chosen when its model steps (in
// the update traversal):
// - On the CPU: Cal3D's physique skins the vertices and normals (and
//   tangents), morph targets included.
// - On the GPU, while every draw of the frame before found a program that
//   skins it (the hardware skinning effect, declaring quvfx_BoneTransform
//   large enough for its bones): the arrays keep the rest pose, before the
//   bones move it (morph targets blended in), texture-coordinate sets 2 and
//   3 carry each vertex's bone weights and bone numbers (BonePalette), and
//   every draw hands the program three rows per bone in quvfx_BoneTransform
//   and sets quvfx_HardwareSkinning.
// A draw under any other program sets quvfx_HardwareSkinning false, and one
// that finds the arrays in that pose but no skinning program skins them on
// the CPU first, so that every draw shows the pose; its model's next step
// then keeps the CPU path. Sub-meshes the shader cannot skin alike
// (BonePalette::isSkinnable) always take the CPU path.
//
// Its bound follows the pose on both paths; intersections see the pose.

#include <osg/Array>
#include <osg/Geometry>
#include <osg/Uniform>

#include <memory>
#include <vector>

class CalCoreSubmesh;
class CalModel;

namespace osgCal3D {

class BonePalette;

class SubMesh : public osg::Geometry
{
public:
    // The drawable of sub-mesh `submesh` of mesh `mesh` of the model, with
    // the material's state set (none when null) and the core's texture
    // coordinates of map 0.
    SubMesh(CalModel* model, int mesh, int submesh, osg::StateSet* material);

    // Poses the sub-mesh from the model's current skeleton and morph
    // weights on the path its draws asked for; follows a changed level of
    // detail.
    void skin();
    // Whether the last step took the GPU path (the arrays hold the rest
    // pose), and no draw has since skinned them on the CPU.
    bool isSkinnedOnGpu() const { return _onGpu; }

    // Puts the tangent space of texture map 0 (x, y, z, and the binormal's
    // sign) in the vertex attribute array of the index, skinned with the
    // vertices; a negative index removes it. Nothing for a sub-mesh without
    // texture coordinates.
    void setTangentIndex(int index);
    // The tangent attribute index; -1 for none.
    int getTangentIndex() const { return _tangentIndex; }
    // The number of distinct bones that move this sub-mesh's vertices: the
    // bone palette a hardware skinning pass needs for it.
    int getMaxBonesPerSkinningMesh() const;

    // The mesh and sub-mesh indices.
    int getMeshIndex() const { return _mesh; }
    int getSubmeshIndex() const { return _submesh; }

    // Hands the skinning uniforms to the program in use, then draws.
    void drawImplementation(osg::RenderInfo& renderInfo) const override;
    osg::BoundingBox computeBoundingBox() const override;
    // The posed vertices, also while the arrays hold the rest pose.
    void accept(osg::PrimitiveFunctor& functor) const override;
    using osg::Geometry::accept;

protected:
    ~SubMesh() override;

private:
    void updateFaces();
    // The physique's pose into the arrays.
    void skinOnCpu() const;
    // The rest pose into the arrays and the bone rows into the palette
    // uniform.
    void skinOnGpu();
    // The rest pose, with the morph targets blended in.
    void writeRestPose();
    void setGpuArrays(bool on);
    // Draw counts since the last step, by whether the program skinned.
    struct DrawsSeen
    {
        unsigned skinned = 0;
        unsigned other = 0;
    };

    CalModel* _model;
    int _mesh;
    int _submesh;
    int _faceCount = -1;
    int _tangentIndex = -1;
    std::unique_ptr<BonePalette> _palette;
    osg::ref_ptr<osg::Vec3Array> _vertices;
    osg::ref_ptr<osg::Vec3Array> _normals;
    osg::ref_ptr<osg::Vec4Array> _tangents;
    osg::ref_ptr<osg::DrawElementsUInt> _faces;
    osg::ref_ptr<osg::Uniform> _boneRows;
    osg::BoundingBox _gpuBound;
    // Morph weights of the rest pose in the arrays; empty for none written.
    std::vector<float> _restWeights;
    // Changed while drawing, on the drawing thread, which is the one the
    // model steps on.
    mutable bool _onGpu = false;
    mutable DrawsSeen _draws;
};

} // namespace osgCal3D
