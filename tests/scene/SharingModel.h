#pragma once
// A model whose saved file depends on what it shares, and the save as it was
// once done: on the model itself, stripped, written and put back.

#include "anim/AnimationAdapters.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "render/quvosg/NamedUserData.h"
#include "scene/LoaderUtils.h"
#include "scene/ModelMarkers.h"
#include "scene/ModelSaving.h"
#include "scene/PluginLibraries.h"
#include "scene/TexMatAnimationPathCallback.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/Image>
#include <osg/Material>
#include <osg/Program>
#include <osg/TexMat>
#include <osg/Texture2D>
#include <osg/UserDataContainer>
#include <osg/ValueObject>
#include <osgDB/FileNameUtils>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include <string>

namespace quvtest {

// The parts of a sharing model that tests change in place.
struct SharingModel
{
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Group> left, right;      // both hold `leaf`
    osg::ref_ptr<osg::Geode> leaf;
    osg::ref_ptr<osg::StateSet> shared;        // on `left` and on `leaf`
    osg::ref_ptr<osg::Material> material;
    osg::ref_ptr<osg::Image> image;            // of the texture both state sets hold
    osg::ref_ptr<osg::Vec3Array> vertices;     // of both geometries
    osg::ref_ptr<osg::DefaultUserDataContainer> userData; // of `left` and `right`
};

// Root "sharing" with a scene-settings block and the fountain's particle
// system; groups "left" and "right" both hold the geode "leaf" and one
// user-data container; a state set on "left" and on the leaf, with a
// material, a texture with an image of its own data, a program and a
// uniform, and the engine's run-time additions (a texture-matrix animation,
// composer and effect attributes); two geometries of the leaf share their
// vertices and primitives, and two programs a shader; "left" has a cull
// callback and "right" a bound callback.
inline SharingModel sharingModel()
{
    SharingModel m;
    m.root = new osg::Group;
    m.root->setName("sharing");
    osg::ref_ptr<osg::DefaultUserDataContainer> block = new osg::DefaultUserDataContainer;
    block->setName("__QUVANE_SCENE_SETTINGS__");
    block->addUserObject(new osg::IntValueObject("version", 1));
    block->addUserObject(new osg::IntValueObject("fog_mode", GL_LINEAR));
    block->addUserObject(new osg::Vec3fValueObject("ambient_color", osg::Vec3f(0.4f, 0.5f, 0.6f)));
    m.root->getOrCreateUserDataContainer()->addUserObject(block.get());

    m.image = new osg::Image;
    m.image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (unsigned i = 0; i < m.image->getTotalSizeInBytes(); ++i)
        m.image->data()[i] = static_cast<unsigned char>(17 * i);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(m.image.get());
    osg::ref_ptr<osg::Shader> shader =
        new osg::Shader(osg::Shader::FRAGMENT, "void main() { gl_FragColor = vec4(1.0); }\n");
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(shader.get());
    osg::ref_ptr<osg::Program> other = new osg::Program;
    other->addShader(new osg::Shader(osg::Shader::VERTEX, "void main() { gl_Position = ftransform(); }\n"));
    other->addShader(shader.get());

    m.shared = new osg::StateSet;
    m.material = new osg::Material;
    m.material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    m.shared->setAttributeAndModes(m.material.get());
    m.shared->setTextureAttributeAndModes(0, texture.get());
    m.shared->setAttributeAndModes(program.get());
    m.shared->addUniform(new osg::Uniform("tint", osg::Vec4(1.0f, 0.5f, 0.25f, 1.0f)));
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d()));
    osg::ref_ptr<osg::AnimationPathCallback> plain = new osg::AnimationPathCallback(path.get());
    osg::ref_ptr<osg::TexMat> texMat = new osg::TexMat;
    texMat->setUpdateCallback(new quv::TexMatAnimationPathCallback(new quv::ElapsedAnimationPathCallback(*plain)));
    m.shared->setTextureAttribute(1, texMat.get());
    m.shared->setAttribute(new quvfx::EffectComposerAttribute);
    m.shared->setAttribute(quvfx::ComposerEnableAttribute::instance(false));
    osg::ref_ptr<quvfx::EffectAttribute> effect = new quvfx::EffectAttribute;
    effect->typeId = 10001;
    m.shared->setAttribute(effect.get());

    m.vertices = new osg::Vec3Array;
    for (const osg::Vec3& vertex : {osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0), osg::Vec3(0, 1, 0)})
        m.vertices->push_back(vertex);
    osg::ref_ptr<osg::DrawArrays> triangle = new osg::DrawArrays(GL_TRIANGLES, 0, 3);
    m.leaf = new osg::Geode;
    m.leaf->setName("leaf");
    m.leaf->setStateSet(m.shared.get());
    for (int i = 0; i < 2; ++i)
    {
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        geometry->setUseVertexBufferObjects(i == 0);
        geometry->setVertexArray(m.vertices.get());
        geometry->addPrimitiveSet(triangle.get());
        if (i == 1)
        {
            geometry->getOrCreateStateSet()->setAttributeAndModes(other.get());
            geometry->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get());
        }
        m.leaf->addDrawable(geometry.get());
    }

    m.userData = new osg::DefaultUserDataContainer;
    m.userData->addUserObject(new osg::IntValueObject("weight", 3));
    m.left = new osg::Group;
    m.left->setName("left");
    m.left->setStateSet(m.shared.get());
    m.left->setCullCallback(new osg::Callback);
    m.right = new osg::Group;
    m.right->setName("right");
    m.right->setComputeBoundingSphereCallback(new osg::Node::ComputeBoundingSphereCallback);
    for (osg::Group* group : {m.left.get(), m.right.get()})
    {
        group->setUserDataContainer(m.userData.get());
        group->addChild(m.leaf.get());
        m.root->addChild(group);
    }
    if (osg::ref_ptr<osg::Node> fountain =
            osgDB::readRefNodeFile(std::string(QUV_TEST_SOURCE_DIR) + "/../data/samples/fountain.osgt"))
        m.root->addChild(fountain.get());
    return m;
}

// Writes the model the way the saver once did: the run-time additions taken
// off the model itself, the marker put on, the file written, the additions
// put back. Whether the file was written.
inline bool saveInPlace(osg::Node& model, const std::string& file)
{
    SaveModelVisitor visitor;
    model.accept(visitor);
    quvosg::addNamedUserDataContainer(&model, quvmarkers::EXPORT);
    const bool written =
        LoaderUtils::loadReaderForExtension(osgDB::getLowerCaseFileExtension(file)) &&
        osgDB::Registry::instance()->writeNode(model, file, LoaderUtils::getRegistryOptions()).success();
    visitor.restore();
    return written;
}

} // namespace quvtest
