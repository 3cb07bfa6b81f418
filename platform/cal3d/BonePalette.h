#pragma once
// osgCal3D::BonePalette: the bones that move one Cal3D sub-mesh, as a vertex
// shader skins it. The palette numbers the sub-mesh's distinct bones from 0
// in the order of their Cal3D ids; each vertex carries up to four (palette
// number, weight) pairs; each bone gives three rows of its current transform
// (rotation and translation in bone space), so that row r applied to the
// point (x, y, z, 1) is coordinate r of the point moved by that bone, as
// Cal3D's physique moves it. The weighted sum over a vertex's bones is then
// the physique's skinned vertex.

#include <osg/Array>
#include <osg/BoundingBox>
#include <osg/ref_ptr>

#include <vector>

class CalCoreSubmesh;
class CalSkeleton;

namespace osg {
class Uniform;
} // namespace osg

namespace osgCal3D {

class BonePalette
{
public:
    // The most bones one vertex may have in the shader.
    static constexpr int kInfluencesPerVertex = 4;

    // The palette of the core sub-mesh, which must outlive it, in a skeleton
    // of that many bones.
    BonePalette(CalCoreSubmesh* core, int skeletonBones);

    // The number of distinct bones.
    int size() const { return static_cast<int>(_bones.size()); }
    // Whether the shader gives what the physique gives: every vertex has one
    // to four bones of the skeleton whose weights sum to 1, and no springs
    // move the vertices.
    bool isSkinnable() const { return _skinnable; }

    // Per vertex, the weights and the palette numbers of its bones (unused
    // places 0), in the order the vertex lists them; made on first use.
    osg::Vec4Array* getWeights();
    osg::Vec4Array* getNumbers();

    // Writes the rows of every bone's current transform into the uniform, a
    // vec4 array of three elements per bone, bone after bone.
    void writeRows(CalSkeleton* skeleton, osg::Uniform* rows) const;

    // Takes the box of each bone's vertices in the rest pose, before the
    // bones move it (the vertices given, one per vertex of the sub-mesh).
    void setRestVertices(const osg::Vec3Array& vertices);
    // A box holding every skinned vertex: the boxes of the rest vertices moved
    // by their bones, joined. Skinned vertices are weighted means of those
    // moved points, so none falls outside.
    osg::BoundingBox skinnedBound(CalSkeleton* skeleton) const;

private:
    CalCoreSubmesh* _core;
    std::vector<int> _bones; // Cal3D bone id of each palette number
    bool _skinnable = false;
    osg::ref_ptr<osg::Vec4Array> _weights;
    osg::ref_ptr<osg::Vec4Array> _numbers;
    std::vector<osg::BoundingBox> _restBoxes; // per palette number
};

} // namespace osgCal3D
