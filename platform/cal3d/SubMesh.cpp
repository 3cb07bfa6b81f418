#include "platform/cal3d/SubMesh.h"

#include <cal3d/coresubmesh.h>
#include <cal3d/mesh.h>
#include <cal3d/model.h>
#include <cal3d/physique.h>
#include <cal3d/submesh.h>

#include <set>
#include <vector>

namespace osgCal3D {

namespace {

CalSubmesh* calSubmesh(CalModel* model, int mesh, int submesh)
{
    CalMesh* calMesh = model->getMesh(mesh);
    return calMesh ? calMesh->getSubmesh(submesh) : nullptr;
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

    std::set<int> bones;
    for (const CalCoreSubmesh::Vertex& vertex : core->getVectorVertex())
        for (const CalCoreSubmesh::Influence& influence : vertex.vectorInfluence)
            bones.insert(influence.boneId);
    _boneCount = static_cast<int>(bones.size());

    _faces = new osg::DrawElementsUInt(GL_TRIANGLES);
    addPrimitiveSet(_faces.get());
    skin();
}

SubMesh::~SubMesh() = default;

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
    CalSubmesh* submesh = calSubmesh(_model, _mesh, _submesh);
    CalPhysique* physique = _model->getPhysique();
    updateFaces();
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
    dirtyBound();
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
    skin();
}

} // namespace osgCal3D
