#include "platform/cal3d/SubMesh.h"

#include "platform/cal3d/BonePalette.h"

#include <cal3d/coresubmesh.h>
#include <cal3d/coresubmorphtarget.h>
#include <cal3d/mesh.h>
#include <cal3d/model.h>
#include <cal3d/physique.h>
#include <cal3d/skeleton.h>
#include <cal3d/submesh.h>

#include <osg/Program>
#include <osg/State>

#include <algorithm>

namespace osgCal3D {

namespace {

// The texture-coordinate sets the hardware skinning effect reads.
constexpr unsigned kWeightSet = 2;
constexpr unsigned kBoneNumberSet = 3;

CalSubmesh* calSubmesh(CalModel* model, int mesh, int submesh)
{
    CalMesh* calMesh = model->getMesh(mesh);
    return calMesh ? calMesh->getSubmesh(submesh) : nullptr;
}

unsigned boneRowsName()
{
    static const unsigned id = osg::Uniform::getNameID("quvfx_BoneTransform");
    return id;
}

unsigned skinningSwitchName()
{
    static const unsigned id = osg::Uniform::getNameID("quvfx_HardwareSkinning");
    return id;
}

osg::Uniform* skinningSwitch(bool on)
{
    static const osg::ref_ptr<osg::Uniform> yes = new osg::Uniform("quvfx_HardwareSkinning", true);
    static const osg::ref_ptr<osg::Uniform> no = new osg::Uniform("quvfx_HardwareSkinning", false);
    return on ? yes.get() : no.get();
}

// Whether the program skins a palette of that many bones: it has the
// switch, and its bone rows hold three per bone (a material state set that
// other sub-meshes share may carry the effect of a smaller palette).
bool programSkins(const osg::Program::PerContextProgram* program, int bones)
{
    if (!program || program->getUniformLocation(skinningSwitchName()) < 0)
        return false;
    const osg::Program::ActiveUniformMap& uniforms = program->getActiveUniforms();
    const auto rows = uniforms.find(boneRowsName());
    return rows != uniforms.end() && rows->second._size >= 3 * bones;
}

// The morph targets blended as the physique blends them: the base weighted
// by what the targets leave over, plus each target by its weight.
osg::Vec3 blend(const CalVector& base, float baseWeight, const std::vector<float>& weights,
                const std::vector<CalCoreSubMorphTarget*>& targets, std::size_t vertex, bool normal)
{
    if (baseWeight == 1.0f)
        return osg::Vec3(base.x, base.y, base.z);
    CalVector sum = base * baseWeight;
    for (std::size_t t = 0; t < weights.size() && t < targets.size(); ++t)
    {
        std::vector<CalCoreSubMorphTarget::BlendVertex>& blendVertices = targets[t]->getVectorBlendVertex();
        if (vertex < blendVertices.size())
            sum += (normal ? blendVertices[vertex].normal : blendVertices[vertex].position) * weights[t];
    }
    return osg::Vec3(sum.x, sum.y, sum.z);
}

} // namespace

SubMesh::SubMesh(CalModel* model, int mesh, int submesh, osg::StateSet* material)
    : _model(model), _mesh(mesh), _submesh(submesh)
{
    // The vertices change every frame.
    setUseDisplayList(false);
    setUseVertexBufferObjects(true);
    setDataVariance(osg::Object::DYNAMIC);
    if (material)
        setStateSet(material);

    CalCoreSubmesh* core = calSubmesh(model, mesh, submesh)->getCoreSubmesh();
    const std::size_t count = static_cast<std::size_t>(core->getVertexCount());
    _vertices = new osg::Vec3Array(count);
    _normals = new osg::Vec3Array(count);
    setVertexArray(_vertices.get());
    setNormalArray(_normals.get(), osg::Array::BIND_PER_VERTEX);

    std::vector<std::vector<CalCoreSubmesh::TextureCoordinate>>& maps = core->getVectorVectorTextureCoordinate();
    if (!maps.empty() && maps[0].size() == count)
    {
        osg::ref_ptr<osg::Vec2Array> coordinates = new osg::Vec2Array;
        for (const CalCoreSubmesh::TextureCoordinate& uv : maps[0])
            coordinates->push_back(osg::Vec2(uv.u, uv.v));
        setTexCoordArray(0, coordinates.get());
    }

    _palette.reset(new BonePalette(core, static_cast<int>(model->getSkeleton()->getVectorBone().size())));
    _boneRows = new osg::Uniform(osg::Uniform::FLOAT_VEC4, "quvfx_BoneTransform",
                                 std::max(1, 3 * _palette->size()));

    _faces = new osg::DrawElementsUInt(GL_TRIANGLES);
    addPrimitiveSet(_faces.get());
    skin();
}

SubMesh::~SubMesh() = default;

int SubMesh::getMaxBonesPerSkinningMesh() const { return _palette->size(); }

void SubMesh::updateFaces()
{
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    const int faceCount = submesh->getFaceCount();
    if (faceCount == _faceCount)
        return;
    _faceCount = faceCount;
    std::vector<CalIndex> indices(static_cast<std::size_t>(faceCount) * 3);
    if (faceCount > 0)
        submesh->getFaces(indices.data());
    _faces->clear();
    for (CalIndex index : indices)
        _faces->push_back(static_cast<unsigned>(index));
    _faces->dirty();
}

void SubMesh::skin()
{
    updateFaces();
    // The draws since the last step tell the path; without any, it stays.
    const bool gpu = _palette->isSkinnable() &&
                     (_draws.skinned + _draws.other > 0 ? _draws.skinned > 0 && _draws.other == 0 : _onGpu);
    _draws = DrawsSeen();
    if (gpu)
    {
        skinOnGpu();
    }
    else
    {
        setGpuArrays(false);
        skinOnCpu();
    }
    dirtyBound();
}

void SubMesh::skinOnCpu() const
{
    _onGpu = false;
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    CalPhysique* physique = _model->getPhysique();
    if (!_vertices->empty())
    {
        physique->calculateVertices(submesh, &(*_vertices)[0][0]);
        physique->calculateNormals(submesh, &(*_normals)[0][0]);
        if (_tangents.valid())
            physique->calculateTangentSpaces(submesh, 0, &(*_tangents)[0][0]);
    }
    _vertices->dirty();
    _normals->dirty();
    if (_tangents.valid())
        _tangents->dirty();
}

void SubMesh::skinOnGpu()
{
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    if (!_onGpu || submesh->getVectorMorphTargetWeight() != _restWeights)
        writeRestPose();
    setGpuArrays(true);
    _onGpu = true;
    _palette->writeRows(_model->getSkeleton(), _boneRows.get());
    _gpuBound = _palette->skinnedBound(_model->getSkeleton());
}

void SubMesh::writeRestPose()
{
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    CalCoreSubmesh* core = submesh->getCoreSubmesh();
    const std::vector<CalCoreSubmesh::Vertex>& vertices = core->getVectorVertex();
    _restWeights = submesh->getVectorMorphTargetWeight();
    const float baseWeight = submesh->getBaseWeight();
    std::vector<CalCoreSubMorphTarget*>& targets = core->getVectorCoreSubMorphTarget();
    for (std::size_t v = 0; v < vertices.size() && v < _vertices->size(); ++v)
    {
        (*_vertices)[v] = blend(vertices[v].position, baseWeight, _restWeights, targets, v, false);
        (*_normals)[v] = blend(vertices[v].normal, baseWeight, _restWeights, targets, v, true);
    }
    if (_tangents.valid())
    {
        const std::vector<CalCoreSubmesh::TangentSpace>& tangents = core->getVectorVectorTangentSpace()[0];
        for (std::size_t v = 0; v < tangents.size() && v < _tangents->size(); ++v)
            (*_tangents)[v] = osg::Vec4(tangents[v].tangent.x, tangents[v].tangent.y, tangents[v].tangent.z,
                                        tangents[v].crossFactor);
        _tangents->dirty();
    }
    _vertices->dirty();
    _normals->dirty();
    _palette->setRestVertices(*_vertices);
}

void SubMesh::setGpuArrays(bool on)
{
    if (on == (getTexCoordArray(kWeightSet) != nullptr))
        return;
    setTexCoordArray(kWeightSet, on ? _palette->getWeights() : nullptr, osg::Array::BIND_PER_VERTEX);
    setTexCoordArray(kBoneNumberSet, on ? _palette->getNumbers() : nullptr, osg::Array::BIND_PER_VERTEX);
}

void SubMesh::drawImplementation(osg::RenderInfo& renderInfo) const
{
    const osg::Program::PerContextProgram* program = renderInfo.getState()->getLastAppliedProgramObject();
    const bool skins = _palette->isSkinnable() && programSkins(program, _palette->size());
    ++(skins ? _draws.skinned : _draws.other);
    // The arrays are uploaded as the draw binds them, so this draw already
    // shows the pose.
    if (_onGpu && !skins)
        skinOnCpu();
    if (program && program->getUniformLocation(skinningSwitchName()) >= 0)
    {
        program->apply(*skinningSwitch(_onGpu));
        if (_onGpu)
            program->apply(*_boneRows);
    }
    osg::Geometry::drawImplementation(renderInfo);
}

osg::BoundingBox SubMesh::computeBoundingBox() const
{
    return _onGpu ? _gpuBound : osg::Geometry::computeBoundingBox();
}

void SubMesh::accept(osg::PrimitiveFunctor& functor) const
{
    if (!_onGpu || _vertices->empty())
    {
        osg::Geometry::accept(functor);
        return;
    }
    osg::ref_ptr<osg::Vec3Array> posed = new osg::Vec3Array(_vertices->size());
    _model->getPhysique()->calculateVertices(calSubmesh(_model, _mesh, _submesh), &(*posed)[0][0]);
    functor.setVertexArray(static_cast<unsigned>(posed->size()), &(*posed)[0]);
    for (const osg::ref_ptr<osg::PrimitiveSet>& primitives : getPrimitiveSetList())
        primitives->accept(functor);
}

void SubMesh::setTangentIndex(int index)
{
    if (_tangentIndex >= 0)
        setVertexAttribArray(static_cast<unsigned>(_tangentIndex), nullptr);
    _tangentIndex = -1;
    _tangents = nullptr;
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    if (index < 0 || !getTexCoordArray(0) || !submesh->enableTangents(0, true))
        return;
    _tangentIndex = index;
    _tangents = new osg::Vec4Array(_vertices->size());
    setVertexAttribArray(static_cast<unsigned>(index), _tangents.get(), osg::Array::BIND_PER_VERTEX);
    // The new array is filled on either path.
    if (_onGpu)
        writeRestPose();
    skin();
}

} // namespace osgCal3D
