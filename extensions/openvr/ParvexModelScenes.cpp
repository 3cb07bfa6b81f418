#include "extensions/openvr/ParvexModelScenes.h"

#include "extensions/openvr/vr_calls.h"

#include <osg/Depth>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/TexEnv>
#include <osg/Texture2D>

#include <cstdio>
#include <cstring>

namespace parvexmodel {
namespace {

constexpr osg::StateAttribute::GLModeValue kOn = osg::StateAttribute::ON;
constexpr osg::StateAttribute::GLModeValue kOff = osg::StateAttribute::OFF;

void setUpHiddenMeshState(osg::StateSet& state)
{
    state.setMode(GL_LIGHTING, kOff);
    state.setMode(GL_CULL_FACE, kOff);
    state.setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL), kOn);
    state.setAttributeAndModes(new osg::Depth(osg::Depth::ALWAYS, 0.0, 0.0, true), kOn);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    state.setAttributeAndModes(material.get(), kOn);
    state.setRenderBinDetails(-1000000, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
}

// The eye's mesh as a geode hidden from the other eye; null without triangles.
osg::ref_ptr<osg::Geode> hiddenMeshGeode(quvvr::IVRSystem& system, quvvr::EVREye eye)
{
    const quvvr::HiddenAreaMesh_t mesh = system.GetHiddenAreaMesh(eye);
    if (mesh.triangleCount == 0 || !mesh.vertices)
        return nullptr;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (std::uint32_t i = 0; i < mesh.triangleCount * 3; ++i)
        vertices->push_back(osg::Vec3(mesh.vertices[i].v[0], mesh.vertices[i].v[1], 0.0f));
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setName("hidden_area_mesh");
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices->size())));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    const unsigned otherEyeMask = eye == quvvr::Eye_Left ? 16u : 8u;
    geode->setNodeMask(geode->getNodeMask() & ~otherEyeMask);
    return geode;
}

// The model's triangles whose indices all lie below the vertex count.
osg::ref_ptr<osg::DrawElementsUShort> modelTriangles(const quvvr::RenderModel_t& model, const std::string& name)
{
    osg::ref_ptr<osg::DrawElementsUShort> triangles = new osg::DrawElementsUShort(GL_TRIANGLES);
    bool dropped = false;
    for (std::uint32_t t = 0; model.indices && t < model.triangleCount; ++t)
    {
        const std::uint16_t* corner = model.indices + 3 * t;
        if (corner[0] >= model.vertexCount || corner[1] >= model.vertexCount || corner[2] >= model.vertexCount)
        {
            dropped = true;
            continue;
        }
        triangles->insert(triangles->end(), corner, corner + 3);
    }
    if (dropped)
        std::fprintf(stderr, "** WARNING: Parvex render model (%s) has triangles past its %u vertices; they are dropped\n",
                     name.c_str(), model.vertexCount);
    return triangles;
}

// The model's diffuse texture; null without texture bytes.
osg::ref_ptr<osg::Texture2D> modelTexture(const quvvr::RenderModel_t& model, const std::string& name)
{
    if (!model.textureRGBA || model.textureWidth == 0 || model.textureHeight == 0)
        return nullptr;
    const std::size_t size = static_cast<std::size_t>(model.textureWidth) * model.textureHeight * 4;
    auto* pixels = new unsigned char[size];
    std::memcpy(pixels, model.textureRGBA, size);
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->setImage(model.textureWidth, model.textureHeight, 1, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels,
                    osg::Image::USE_NEW_DELETE, 1);
    image->setFileName(name + ".png");
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    texture->setResizeNonPowerOfTwoHint(false);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
    texture->setWrap(osg::Texture::WRAP_R, osg::Texture::REPEAT);
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
    texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    texture->setMaxAnisotropy(8.0f);
    return texture;
}

osg::ref_ptr<osg::Geometry> modelGeometry(const quvvr::RenderModel_t& model, const std::string& name)
{
    osg::ref_ptr<osg::Vec3Array> positions = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> coordinates = new osg::Vec2Array;
    for (std::uint32_t i = 0; model.vertices && i < model.vertexCount; ++i)
    {
        const quvvr::RenderModel_Vertex_t& vertex = model.vertices[i];
        positions->push_back(osg::Vec3(vertex.position.v[0], vertex.position.v[1], vertex.position.v[2]));
        normals->push_back(osg::Vec3(vertex.normal.v[0], vertex.normal.v[1], vertex.normal.v[2]));
        coordinates->push_back(osg::Vec2(vertex.textureCoord[0], vertex.textureCoord[1]));
    }
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setName(name);
    geometry->setVertexArray(positions.get());
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
    geometry->setTexCoordArray(0, coordinates.get());
    geometry->addPrimitiveSet(modelTriangles(model, name).get());

    osg::StateSet* state = geometry->getOrCreateStateSet();
    if (osg::ref_ptr<osg::Texture2D> texture = modelTexture(model, name))
    {
        state->setTextureAttributeAndModes(0, texture.get(), kOn);
        state->setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::REPLACE), kOn);
    }
    state->setMode(GL_LIGHTING, kOff);
    state->setMode(GL_CULL_FACE, kOn);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
    state->setAttributeAndModes(material.get(), kOn);
    return geometry;
}

} // namespace

osg::ref_ptr<osg::Camera> buildHiddenMeshScene()
{
    quvvr::IVRSystem* system = quvvr::VRSystem();
    if (!system)
    {
        std::fprintf(stderr, "**ERROR: Failed to init Parvex system interface\n");
        return nullptr;
    }
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setCullingActive(false);
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setViewMatrix(osg::Matrix::identity());
    camera->setProjectionMatrixAsOrtho(0, 1, 0, 1, 0.1, 1);
    camera->setRenderOrder(osg::Camera::NESTED_RENDER, 0);
    camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER);
    camera->setClearMask(0);
    camera->setViewport(nullptr);
    setUpHiddenMeshState(*camera->getOrCreateStateSet());
    for (quvvr::EVREye eye : {quvvr::Eye_Left, quvvr::Eye_Right})
    {
        if (osg::ref_ptr<osg::Geode> geode = hiddenMeshGeode(*system, eye))
            camera->addChild(geode.get());
    }
    return camera;
}

osg::ref_ptr<osg::Geode> buildRenderModelScene(const std::string& name)
{
    quvvr::IVRRenderModels* models = quvvr::VRRenderModels();
    if (!models)
    {
        std::fprintf(stderr, "**ERROR: Failed to init Parvex render model interface\n");
        return nullptr;
    }
    quvvr::RenderModel_t* model = nullptr;
    if (!models->LoadRenderModel(name.c_str(), &model) || !model)
    {
        std::fprintf(stderr, "**ERROR: Failed to load render model for Parvex tracker (%s)\n", name.c_str());
        return nullptr;
    }
    osg::ref_ptr<osg::Geode> root = new osg::Geode;
    root->addDrawable(modelGeometry(*model, name).get());
    models->FreeRenderModel(model);
    return root;
}

} // namespace parvexmodel
