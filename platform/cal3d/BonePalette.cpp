#include "platform/cal3d/BonePalette.h"

#include <cal3d/bone.h>
#include <cal3d/coresubmesh.h>
#include <cal3d/skeleton.h>

#include <osg/Uniform>

#include <algorithm>
#include <cmath>
#include <set>

namespace osgCal3D {

namespace {

// Exporters write weights rounded to a few digits.
constexpr float kWeightSumTolerance = 1e-3f;

// The point moved by the bone, as the physique moves it.
osg::Vec3 moved(CalBone* bone, const osg::Vec3& point)
{
    CalVector v(point.x(), point.y(), point.z());
    v *= bone->getTransformMatrix();
    v += bone->getTranslationBoneSpace();
    return osg::Vec3(v.x, v.y, v.z);
}

} // namespace

BonePalette::BonePalette(CalCoreSubmesh* core, int skeletonBones) : _core(core)
{
    std::set<int> bones;
    bool skinnable = core->getSpringCount() == 0;
    for (const CalCoreSubmesh::Vertex& vertex : core->getVectorVertex())
    {
        float sum = 0.0f;
        for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence)
        {
            bones.insert(influence.boneId);
            sum += influence.weight;
        }
        const std::size_t count = vertex.vectorInfluence.size();
        if (count == 0 || count > kInfluencesPerVertex || std::fabs(sum - 1.0f) > kWeightSumTolerance)
            skinnable = false;
    }
    _bones.assign(bones.begin(), bones.end());
    _skinnable = skinnable && !_bones.empty() && _bones.front() >= 0 && _bones.back() < skeletonBones;
}

osg::Vec4Array* BonePalette::getWeights()
{
    if (_weights)
        return _weights.get();
    const std::vector<CalCoreSubmesh::Vertex>& vertices = _core->getVectorVertex();
    _weights = new osg::Vec4Array(vertices.size());
    _numbers = new osg::Vec4Array(vertices.size());
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        const std::vector<CalCoreSubmesh::Influence>& influences = vertices[v].vectorInfluence;
        const std::size_t count = std::min<std::size_t>(influences.size(), kInfluencesPerVertex);
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto number = std::lower_bound(_bones.begin(), _bones.end(), influences[i].boneId) - _bones.begin();
            (*_weights)[v][static_cast<int>(i)] = influences[i].weight;
            (*_numbers)[v][static_cast<int>(i)] = static_cast<float>(number);
        }
    }
    return _weights.get();
}

osg::Vec4Array* BonePalette::getNumbers()
{
    getWeights();
    return _numbers.get();
}

void BonePalette::writeRows(CalSkeleton* skeleton, osg::Uniform* rows) const
{
    std::vector<CalBone*>& bones = skeleton->getVectorBone();
    for (std::size_t k = 0; k < _bones.size(); ++k)
    {
        CalBone* bone = bones[static_cast<std::size_t>(_bones[k])];
        const CalMatrix& m = bone->getTransformMatrix();
        const CalVector& t = bone->getTranslationBoneSpace();
        const auto first = static_cast<unsigned>(3 * k);
        rows->setElement(first, osg::Vec4(m.dxdx, m.dxdy, m.dxdz, t.x));
        rows->setElement(first + 1, osg::Vec4(m.dydx, m.dydy, m.dydz, t.y));
        rows->setElement(first + 2, osg::Vec4(m.dzdx, m.dzdy, m.dzdz, t.z));
    }
}

void BonePalette::setRestVertices(const osg::Vec3Array& vertices)
{
    _restBoxes.assign(_bones.size(), osg::BoundingBox());
    const std::vector<CalCoreSubmesh::Vertex>& core = _core->getVectorVertex();
    const std::size_t count = std::min(core.size(), vertices.size());
    for (std::size_t v = 0; v < count; ++v)
        for (const CalCoreSubmesh::Influence& influence : core[v].vectorInfluence)
        {
            const auto number = std::lower_bound(_bones.begin(), _bones.end(), influence.boneId) - _bones.begin();
            _restBoxes[static_cast<std::size_t>(number)].expandBy(vertices[v]);
        }
}

osg::BoundingBox BonePalette::skinnedBound(CalSkeleton* skeleton) const
{
    osg::BoundingBox bound;
    std::vector<CalBone*>& bones = skeleton->getVectorBone();
    for (std::size_t k = 0; k < _restBoxes.size(); ++k)
    {
        const osg::BoundingBox& box = _restBoxes[k];
        if (!box.valid())
            continue;
        CalBone* bone = bones[static_cast<std::size_t>(_bones[k])];
        for (unsigned corner = 0; corner < 8; ++corner)
            bound.expandBy(moved(bone, box.corner(corner)));
    }
    return bound;
}

} // namespace osgCal3D
