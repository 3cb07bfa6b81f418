#include "anim/FaceRenderer.h"

#include <osg/Material>
#include <osg/Notify>
#include <osg/Texture2D>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgUtil/SmoothingVisitor>

#include <cfloat>

// --- FaceRenderer ---

namespace {

// The corners of the whole triangles among `corners`: a file may list a count
// that is no multiple of three, and the scene graph's triangle walks read
// three corners at a time, past the end of the array otherwise.
GLsizei wholeTriangles(std::size_t corners) { return static_cast<GLsizei>(corners - corners % 3); }

} // namespace

FaceRenderer::FaceRenderer() : _output(new osg::Vec3Array), _working(new osg::Vec3Array) {}

FaceRenderer::FaceRenderer(FaceGeom* geometry, QuvFaceObject* face)
    : _geometry(geometry), _face(face), _output(new osg::Vec3Array), _working(new osg::Vec3Array)
{
    // The vertices change every frame and are read where they stand.
    setUseDisplayList(false);
    setUseVertexBufferObjects(false);
    setDataVariance(osg::Object::DYNAMIC);
    setupState();
    buildNormals();
    buildTexCoords();
    _output->resize(_geometry->vertexIndices.size());
    setVertexArray(_output.get());
    addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, wholeTriangles(_geometry->vertexIndices.size())));
    _working = new osg::Vec3Array(*_geometry->vertices);
}

FaceRenderer::FaceRenderer(const FaceRenderer& other, const osg::CopyOp& copyop)
    : osg::Geometry(other, copyop), _targets(other._targets), _geometry(other._geometry), _face(other._face),
      _output(new osg::Vec3Array(*other._output)), _working(new osg::Vec3Array(*other._working)),
      _neck(other._neck)
{
    setVertexArray(_output.get());
}

FaceRenderer::~FaceRenderer() = default;

void FaceRenderer::setupState()
{
    const std::string& name = _geometry->texture;
    if (name.empty())
        return;
    const osgDB::Options* registryOptions = osgDB::Registry::instance()->getOptions();
    osg::ref_ptr<osgDB::Options> options =
        registryOptions ? static_cast<osgDB::Options*>(registryOptions->clone(osg::CopyOp::SHALLOW_COPY))
                        : new osgDB::Options;
    options->getDatabasePathList().push_back(osgDB::getFilePath(_face->name));
    std::string file = osgDB::findDataFile(name, options.get());
    if (file.empty())
        file = name;
    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(file, options.get());
    if (!image)
    {
        osg::notify(osg::FATAL) << "** ERROR: Failed to load face texture: " << name << std::endl;
        return;
    }
    osg::StateSet* state = getOrCreateStateSet();
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
    image->setDataVariance(osg::Object::STATIC);
    texture->setDataVariance(osg::Object::STATIC);
    texture->setFilter(osg::Texture::MIN_FILTER,
                       _geometry->mipmap != 0 ? osg::Texture::LINEAR_MIPMAP_LINEAR : osg::Texture::NEAREST);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    state->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
    auto* material = dynamic_cast<osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    if (!material)
    {
        material = new osg::Material;
        state->setAttribute(material);
    }
    material->setColorMode(osg::Material::OFF);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, _geometry->diffuse);
    material->setSpecular(osg::Material::FRONT_AND_BACK, _geometry->specular);
}

void FaceRenderer::buildNormals()
{
    const osg::Vec3Array& vertices = *_geometry->vertices;
    osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
    for (unsigned index : _geometry->vertexIndices)
        corners->push_back(index < vertices.size() ? vertices[index] : osg::Vec3());
    osg::ref_ptr<osg::Geometry> soup = new osg::Geometry;
    soup->setVertexArray(corners.get());
    soup->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, wholeTriangles(corners->size())));
    if (!corners->empty())
        osgUtil::SmoothingVisitor::smooth(*soup, osg::PI);
    osg::Array* normals = soup->getNormalArray();
    setNormalArray(normals ? normals : new osg::Vec3Array(corners->size()), osg::Array::BIND_PER_VERTEX);
}

void FaceRenderer::buildTexCoords()
{
    if (_geometry->texIndices.size() < _geometry->vertexIndices.size())
        return;
    const osg::Vec2Array& coordinates = *_geometry->texCoords;
    osg::ref_ptr<osg::Vec2Array> unit0 = new osg::Vec2Array;
    for (unsigned index : _geometry->texIndices)
        unit0->push_back(index < coordinates.size() ? coordinates[index] : osg::Vec2());
    setTexCoordArray(0, unit0.get());
}

void FaceRenderer::ownGeometry() { _geometry = new FaceGeom(*_geometry); }

void FaceRenderer::transformGeometry(const osg::Matrixd& matrix)
{
    for (osg::Vec3& vertex : *_geometry->vertices)
        vertex = vertex * matrix;
    buildNormals();
    _lastFrame = -1;
    dirtyBound();
}

void FaceRenderer::deform(int frameNumber)
{
    if (frameNumber == _lastFrame)
        return;
    _lastFrame = frameNumber;
    osg::Vec3Array& working = *_working;
    working.assign(_geometry->vertices->begin(), _geometry->vertices->end());
    for (unsigned index : _geometry->clampIndices)
        if (index < working.size())
            working[index] = _neck.preMult(osg::Vec3d(working[index]));
    for (const FaceTarget* target : _targets)
    {
        if (target->weight == 0.0f)
            continue;
        const std::size_t count = std::min(target->vertexIndices.size(), target->offsets->size());
        for (std::size_t k = 0; k < count; ++k)
        {
            const unsigned index = target->vertexIndices[k];
            if (index < working.size())
                working[index] += (*target->offsets)[k] * target->weight;
        }
    }
    osg::Vec3Array& output = *_output;
    for (std::size_t k = 0; k < output.size() && k < _geometry->vertexIndices.size(); ++k)
    {
        const unsigned index = _geometry->vertexIndices[k];
        output[k] = index < working.size() ? working[index] : osg::Vec3();
    }
    output.dirty();
}

void FaceRenderer::drawImplementation(osg::RenderInfo& renderInfo) const
{
    if (!_geometry || _geometry->vertexIndices.empty())
        return;
    const osg::FrameStamp* stamp = renderInfo.getState() ? renderInfo.getState()->getFrameStamp() : nullptr;
    // The deformation belongs to the frame, not to one view's draw of it.
    const_cast<FaceRenderer*>(this)->deform(stamp ? static_cast<int>(stamp->getFrameNumber()) : 0);
    osg::Geometry::drawImplementation(renderInfo);
}

osg::BoundingBox FaceRenderer::computeBoundingBox() const
{
    osg::BoundingBox box(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
    if (_geometry)
        for (const osg::Vec3& vertex : *_geometry->vertices)
            box.expandBy(vertex);
    return box;
}

void FaceRenderer::accept(osg::PrimitiveFunctor& functor) const
{
    if (!_geometry || _working->empty())
        return;
    // Every index was checked against the vertices when the file was read;
    // functors read whole triangles, so an incomplete last one stays out.
    functor.setVertexArray(static_cast<unsigned>(_working->size()), &(*_working)[0]);
    const std::size_t count = _geometry->vertexIndices.size() - _geometry->vertexIndices.size() % 3;
    if (count > 0)
        functor.drawElements(GL_TRIANGLES, static_cast<GLsizei>(count), _geometry->vertexIndices.data());
}

// --- QuvFaceRenderer ---

QuvFaceRenderer::QuvFaceRenderer(QuvFaceObject* face) : _face(face)
{
    for (std::size_t i = 0; i < face->geometries.size(); ++i)
    {
        FaceGeom* geometry = face->geometries[i].get();
        osg::ref_ptr<FaceRenderer> renderer = new FaceRenderer(geometry, face);
        _renderers.push_back(renderer);
        addDrawable(renderer.get());
        if (!geometry->name.empty())
        {
            _geometryMap[geometry->name] = static_cast<int>(i);
            renderer->setName(geometry->name);
        }
    }
    rebuildMorphMap();
    getOrCreateStateSet()->setMode(GL_CULL_FACE, osg::StateAttribute::ON);
}

QuvFaceRenderer::~QuvFaceRenderer() = default;

void QuvFaceRenderer::rebuildMorphMap()
{
    _morphMap.clear();
    for (const osg::ref_ptr<FaceRenderer>& renderer : _renderers)
        renderer->targets().clear();
    for (std::size_t i = 0; i < _face->morphs.size(); ++i)
    {
        const FaceMorph& morph = *_face->morphs[i];
        for (const osg::ref_ptr<FaceTarget>& target : morph.targets)
            if (FaceRenderer* renderer = findRenderer(target->name))
                renderer->targets().push_back(target.get());
        if (!morph.name.empty())
            _morphMap[morph.name] = static_cast<int>(i);
    }
}

int QuvFaceRenderer::findMorph(const std::string& name) const
{
    auto found = _morphMap.find(name);
    if (found != _morphMap.end())
        return found->second;
    osg::notify(osg::WARN) << "** WARNING: Morph doesn't exist: " << name << std::endl;
    return -1;
}

FaceRenderer* QuvFaceRenderer::findRenderer(const std::string& name) const
{
    auto found = _geometryMap.find(name);
    return found == _geometryMap.end() ? nullptr : _renderers[static_cast<std::size_t>(found->second)].get();
}

void QuvFaceRenderer::setNeckTransform(const osg::Matrixd& neck)
{
    for (const osg::ref_ptr<FaceRenderer>& renderer : _renderers)
        renderer->setNeckMatrix(neck);
}
