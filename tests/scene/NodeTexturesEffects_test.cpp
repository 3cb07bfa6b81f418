// Textures, programs, shaders, uniforms, effects and particles on a node and
// its named sub-nodes.

#include "anim/particles/ParticleSystem.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/QuvEffect.h"
#include "effects/textures/QuvShader.h"
#include "effects/textures/QuvTexture.h"
#include "effects/textures/TextureFunctions.h"
#include "gui/Quad.h"
#include "platform/cal3d/CoreModel.h"
#include "platform/cal3d/Model.h"
#include "platform/cal3d/SubMesh.h"
#include "render/quvosg/MatrixUniformUpdateCallback.h"
#include "scene/ColorOperations.h"
#include "scene/GrabFrame.h"
#include "scene/ProgramOperations.h"
#include "scene/PseudoModes.h"
#include "scene/QuvChild.h"
#include "scene/QuvaneClipPlane.h"
#include "scene/QuvaneTexGen.h"
#include "scene/SubNodeTexture.h"
#include "scene/TangentGeneration.h"
#include "scene/TextureOperations.h"
#include "tests/support/ArrayOf.h"
#include "tests/support/FixtureCharacter.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Program>
#include <osg/TexEnv>
#include <osg/TexEnvCombine>
#include <osg/Texture2D>
#include <osg/TextureCubeMap>
#include <osg/VertexProgram>
#include <osgParticle/ModularEmitter>
#include <osgParticle/ParticleSystem>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Attr = osg::StateAttribute;

constexpr int kDescendMode = 4; // descend below matches

osg::Texture2D* texture2D(GLenum pixelFormat = GL_RGB)
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(1, 1, 1, pixelFormat, GL_UNSIGNED_BYTE);
    // Zeros: with an alpha channel the texel is translucent.
    std::memset(image->data(), 0, image->getTotalSizeInBytes());
    auto* texture = new osg::Texture2D(image.get());
    return texture;
}

osg::ref_ptr<QuvTexture> handle(osg::Texture* texture)
{
    osg::ref_ptr<QuvTexture> made = new QuvTexture;
    made->SetTexture(texture);
    return made;
}

// A unit quad in the x-y plane with normals and unit-0 texture coordinates.
osg::Geometry* texturedQuad(const std::string& name = "")
{
    auto* geometry = new osg::Geometry;
    geometry->setName(name);
    geometry->setVertexArray(quvtest::arrayOf<osg::Vec3Array>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    geometry->setNormalArray(quvtest::filledArray<osg::Vec3Array>(4, osg::Vec3(0, 0, 1)), osg::Array::BIND_PER_VERTEX);
    geometry->setTexCoordArray(0, quvtest::arrayOf<osg::Vec2Array>({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    return geometry;
}

osg::Geode* geodeWith(const std::string& name, osg::Drawable* drawable)
{
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(drawable);
    return geode;
}

// root: geodes "a" and "b", each with one textured quad.
struct TwoGeodes
{
    TwoGeodes()
    {
        root = new osg::Group;
        a = geodeWith("a", texturedQuad("quadA"));
        b = geodeWith("b", texturedQuad("quadB"));
        root->addChild(a);
        root->addChild(b);
    }
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Geode> a, b;
};

// --- Textures ---

TEST(NodeTextures, ATextureWithAlphaBlendsUnlessAlphaOnlyIsAsked)
{
    for (int flags : {kDescendMode, kDescendMode | 0x20})
    {
        TwoGeodes model;
        model.a->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture2D());
        osg::ref_ptr<QuvTexture> alpha = handle(texture2D(GL_RGBA));
        ASSERT_TRUE(alpha->hasAlpha());
        setSubNodeTexture(model.root.get(), "", flags, alpha.get(), 0, -1, "");
        EXPECT_EQ(nullptr, model.a->getStateSet()->getTextureAttribute(0, Attr::TEXTURE));
        const osg::StateSet* ss = model.root->getStateSet();
        EXPECT_EQ(alpha->GetTexture(), ss->getTextureAttribute(0, Attr::TEXTURE));
        EXPECT_EQ(Attr::ON, ss->getTextureMode(0, GL_TEXTURE_2D));
        const bool blend = flags == kDescendMode;
        auto* env = dynamic_cast<const osg::TexEnv*>(ss->getTextureAttribute(0, Attr::TEXENV));
        EXPECT_EQ(blend, env && env->getMode() == osg::TexEnv::MODULATE) << flags;
        EXPECT_EQ(blend ? Attr::ON : Attr::INHERIT, ss->getMode(GL_BLEND)) << flags;
        EXPECT_EQ(blend ? osg::StateSet::TRANSPARENT_BIN : osg::StateSet::DEFAULT_BIN, ss->getRenderingHint());
    }
}

TEST(NodeTextures, WithoutAUnitEachStateSetGetsItsOwnUnit)
{
    TwoGeodes model;
    // "a": an int uniform names unit 2; "b": units 0 and 1 are taken.
    model.a->getOrCreateStateSet()->addUniform(new osg::Uniform("unit", 2));
    osg::StateSet* b = model.b->getOrCreateStateSet();
    b->setTextureAttribute(0, texture2D());
    b->setTextureAttribute(1, texture2D());
    osg::ref_ptr<QuvTexture> texture = handle(texture2D());
    setSubNodeTexture(model.root.get(), "", kDescendMode, texture.get(), -1, -1, "unit");
    EXPECT_EQ(texture->GetTexture(), model.a->getStateSet()->getTextureAttribute(2, Attr::TEXTURE));
    EXPECT_EQ(texture->GetTexture(), b->getTextureAttribute(2, Attr::TEXTURE));
    int unit = -1;
    ASSERT_TRUE(b->getUniform("unit") && b->getUniform("unit")->get(unit));
    EXPECT_EQ(2, unit);
    EXPECT_EQ(texture->GetTexture(), model.root->getStateSet()->getTextureAttribute(0, Attr::TEXTURE));
}

TEST(NodeTextures, ASourceUnitSharesItsCoordinatesWithTheTargetUnit)
{
    TwoGeodes model;
    osg::Geometry* quad = model.a->getDrawable(0)->asGeometry();
    quad->getOrCreateStateSet();
    osg::ref_ptr<QuvTexture> texture = handle(texture2D());
    setSubNodeTexture(model.root.get(), "", kDescendMode, texture.get(), 1, 0, "");
    EXPECT_EQ(quad->getTexCoordArray(0), quad->getTexCoordArray(1));
    EXPECT_EQ(texture->GetTexture(), model.root->getStateSet()->getTextureAttribute(1, Attr::TEXTURE));

    // Removing with a null texture clears that unit on the root and below.
    quad->getStateSet()->setTextureAttribute(1, texture2D());
    setSubNodeTexture(model.root.get(), "", kDescendMode, nullptr, 1, -1, "");
    EXPECT_EQ(nullptr, model.root->getStateSet()->getTextureAttribute(1, Attr::TEXTURE));
    EXPECT_EQ(nullptr, quad->getStateSet()->getTextureAttribute(1, Attr::TEXTURE));
}

TEST(NodeTextures, TexturesRefreshTheQuadsThatFollowThem)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<quvshape::Quad> follows = new quvshape::Quad;
    follows->setDisplayMode(0);
    osg::ref_ptr<quvshape::Quad> fixed = new quvshape::Quad;
    geode->addDrawable(follows.get());
    geode->addDrawable(fixed.get());
    osg::ref_ptr<QuvTexture> texture = handle(texture2D());
    const float border[4] = {0.25f, 0.25f, 0.75f, 0.75f};
    setTextureBorderRect(texture->GetTexture(), border);
    setSubNodeTexture(geode.get(), "", kDescendMode, texture.get(), 0, -1, "");
    EXPECT_EQ(0.25f, follows->getTextureBorder()[0]) << "the quad took the new texture's border";
    EXPECT_EQ(0.5f, fixed->getTextureBorder()[0]) << "mode 1 never looks at the texture";

    setNodeTexQuadDisplayMode(geode.get(), "", kDescendMode, 0x40);
    EXPECT_EQ(0x40, getNodeTexQuadDisplayMode(geode.get(), "", kDescendMode));
    EXPECT_EQ(0x40, follows->getDisplayMode());
    EXPECT_EQ(0, getNodeTexQuadDisplayMode(geode.get(), "missing", kDescendMode));
}

TEST(NodeTextures, RemovingATextureOnEveryUnitKeepsOtherTextures)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<QuvTexture> shared = handle(texture2D());
    osg::ref_ptr<osg::Texture2D> other = texture2D();
    osg::StateSet* ss = geode->getOrCreateStateSet();
    ss->setTextureAttribute(0, shared->GetTexture());
    ss->setTextureAttribute(1, shared->GetTexture());
    ss->setTextureAttribute(2, other.get());
    removeNodeTexture(geode.get(), "", kDescendMode, shared.get(), -1);
    EXPECT_EQ(nullptr, ss->getTextureAttribute(0, Attr::TEXTURE));
    EXPECT_EQ(nullptr, ss->getTextureAttribute(1, Attr::TEXTURE));
    EXPECT_EQ(other.get(), ss->getTextureAttribute(2, Attr::TEXTURE));
}

TEST(NodeTextures, AnisotropyReachesEveryTextureOnEveryUnit)
{
    TwoGeodes model;
    osg::ref_ptr<osg::Texture2D> t0 = texture2D(), t3 = texture2D();
    model.a->getOrCreateStateSet()->setTextureAttribute(0, t0.get());
    model.b->getOrCreateStateSet()->setTextureAttribute(3, t3.get());
    setNodeTexAnisotropy(model.root.get(), "", kDescendMode, 8.0f, -1);
    EXPECT_EQ(8.0f, t0->getMaxAnisotropy());
    EXPECT_EQ(8.0f, t3->getMaxAnisotropy());
}

TEST(NodeTextures, ACombinerUpdatesTheConstantColourUniformsItFindsAndCreatesNone)
{
    TwoGeodes model;
    osg::ref_ptr<osg::Uniform> constant = new osg::Uniform("FFConstantColor1", osg::Vec4f(0, 0, 0, 0));
    model.a->getOrCreateStateSet()->addUniform(constant.get());
    model.a->getStateSet()->setTextureAttribute(1, new osg::TexEnv);
    model.b->getOrCreateStateSet();
    osg::ref_ptr<osg::TexEnvCombine> combiner = new osg::TexEnvCombine;
    combiner->setSource2_Alpha(osg::TexEnvCombine::CONSTANT);
    combiner->setConstantColor(osg::Vec4(0.1f, 0.2f, 0.3f, 0.4f));
    setNodeTextureBlend(model.root.get(), "", kDescendMode, combiner.get(), 1);
    osg::Vec4f value;
    ASSERT_TRUE(constant->get(value));
    EXPECT_EQ(osg::Vec4f(0.1f, 0.2f, 0.3f, 0.4f), value);
    EXPECT_EQ(nullptr, model.b->getStateSet()->getUniform("FFConstantColor1"));
    EXPECT_EQ(nullptr, model.a->getStateSet()->getTextureAttribute(1, Attr::TEXENV));
    EXPECT_EQ(combiner.get(), model.root->getStateSet()->getTextureAttribute(1, Attr::TEXENV));

    // A null combiner only removes.
    setNodeTextureBlend(model.root.get(), "", kDescendMode, nullptr, 1);
    EXPECT_EQ(nullptr, model.root->getStateSet()->getTextureAttribute(1, Attr::TEXENV));
}

TEST(NodeTextures, TheGrabTextureMustBeTwoDimensional)
{
    TwoGeodes model;
    osg::ref_ptr<QuvTexture> cube = handle(new osg::TextureCubeMap);
    ::testing::internal::CaptureStderr();
    setNodeScreenGrabTexture(model.root.get(), "", kDescendMode, cube.get());
    EXPECT_EQ("** ERROR: Grab texture must be a 2D texture\n", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(nullptr, model.root->getStateSet());

    osg::ref_ptr<QuvTexture> flat = handle(texture2D());
    model.a->getOrCreateStateSet()->setAttribute(new quv::GrabFrame(texture2D()));
    setNodeScreenGrabTexture(model.root.get(), "", kDescendMode, flat.get());
    const auto type = static_cast<Attr::Type>(quv::GrabFrame::TYPE);
    EXPECT_EQ(nullptr, model.a->getStateSet()->getAttribute(type));
    auto* grab = dynamic_cast<quv::GrabFrame*>(model.root->getStateSet()->getAttribute(type));
    ASSERT_NE(nullptr, grab);
    EXPECT_EQ(flat->GetTexture(), grab->texture.get());
    setNodeScreenGrabTexture(model.root.get(), "", kDescendMode, nullptr);
    EXPECT_EQ(nullptr, model.root->getStateSet()->getAttribute(type));
}

TEST(NodeTextures, GrabAttributesCompareByTheirTexture)
{
    osg::ref_ptr<osg::Texture2D> texture = texture2D();
    osg::ref_ptr<quv::GrabFrame> first = new quv::GrabFrame(texture.get());
    osg::ref_ptr<quv::GrabFrame> second = new quv::GrabFrame(texture.get());
    osg::ref_ptr<quv::GrabFrame> other = new quv::GrabFrame(texture2D());
    EXPECT_EQ(0, first->compare(*second));
    EXPECT_NE(0, first->compare(*other));
    EXPECT_EQ(1000, static_cast<int>(first->getType()));
    EXPECT_STREQ("quv", first->libraryName());
    osg::ref_ptr<quv::GrabFrame> copy = static_cast<quv::GrabFrame*>(first->clone(osg::CopyOp::DEEP_COPY_ALL));
    EXPECT_EQ(texture.get(), copy->texture.get());
    osg::ref_ptr<quv::GrabFrame> empty = static_cast<quv::GrabFrame*>(first->cloneType());
    EXPECT_EQ(nullptr, empty->texture.get());
}

TEST(NodeTextures, CopiesOfEnginePlanesAndGenerationsKeepTheirFrame)
{
    osg::ref_ptr<QuvaneClipPlane> plane = new QuvaneClipPlane(2, 0, 1, 0, -1, 0);
    plane->fixedMatrix = osg::Matrixd::translate(1, 2, 3);
    plane->useFixedMatrix = true;
    osg::ref_ptr<osg::Object> copied = plane->clone(osg::CopyOp::DEEP_COPY_ALL);
    auto* copy = dynamic_cast<QuvaneClipPlane*>(copied.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0, copy->referenceFrame);
    EXPECT_TRUE(copy->useFixedMatrix);
    EXPECT_EQ(plane->fixedMatrix, copy->fixedMatrix);
    EXPECT_EQ(plane->getClipPlane(), copy->getClipPlane());
    EXPECT_EQ(0, plane->compare(*copy));
    copy->referenceFrame = 3;
    EXPECT_NE(0, plane->compare(*copy));

    QuvTextureGen record{-2, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    osg::ref_ptr<QuvaneTexGen> generation = new QuvaneTexGen(record);
    EXPECT_EQ(osg::TexGen::EYE_LINEAR, generation->getMode());
    osg::ref_ptr<osg::Object> generated = generation->clone(osg::CopyOp::DEEP_COPY_ALL);
    auto* generatedCopy = dynamic_cast<QuvaneTexGen*>(generated.get());
    ASSERT_NE(nullptr, generatedCopy);
    EXPECT_EQ(-2, generatedCopy->engineMode);
}

TEST(NodeTextures, TextureAlphaFollowsTheFirstImageElseTheInternalFormat)
{
    const std::pair<GLenum, bool> formats[] = {{GL_RGBA, true},
                                               {GL_RGB, false},
                                               {GL_ALPHA, true},
                                               {GL_LUMINANCE_ALPHA, true},
                                               {GL_LUMINANCE, false},
                                               {GL_BGRA, true},
                                               {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, true},
                                               {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, false},
                                               {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, true}};
    for (const auto& format : formats)
    {
        osg::ref_ptr<osg::Texture2D> bare = new osg::Texture2D;
        bare->setInternalFormat(static_cast<GLint>(format.first));
        EXPECT_EQ(format.second, textureHasAlpha(bare.get())) << std::hex << format.first;
    }
    osg::ref_ptr<osg::Texture2D> imaged = texture2D(GL_RGBA);
    imaged->setInternalFormat(GL_RGB);
    EXPECT_TRUE(textureHasAlpha(imaged.get()));
    EXPECT_FALSE(textureHasAlpha(nullptr));
}

TEST(NodeTextures, SwitchingToAMipmapFilterRebuildsTheTextureObject)
{
    osg::ref_ptr<osg::Texture2D> texture = texture2D();
    texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    setTextureFilter(texture.get(), 0, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(osg::Texture::LINEAR_MIPMAP_LINEAR, texture->getFilter(osg::Texture::MIN_FILTER));
    setTextureFilter(texture.get(), 1, GL_NEAREST);
    EXPECT_EQ(osg::Texture::NEAREST, texture->getFilter(osg::Texture::MAG_FILTER));

    // A dynamic texture keeps its image data.
    texture->setDataVariance(osg::Object::DYNAMIC);
    setTextureUnRefImageDataAfterApply(texture.get(), true);
    EXPECT_FALSE(texture->getUnRefImageDataAfterApply());
    setTextureResizeNonPowerOfTwoHint(texture.get(), false);
    EXPECT_FALSE(texture->getResizeNonPowerOfTwoHint());
}

// --- Programs, shaders and uniforms ---

TEST(NodePrograms, AShaderReplacesTheProgramsBelowAndKeepsExistingTangents)
{
    TwoGeodes model;
    model.a->getOrCreateStateSet()->setAttribute(new osg::Program);
    osg::Geometry* withTangents = model.b->getDrawable(0)->asGeometry();
    osg::ref_ptr<osg::Vec4Array> kept = new osg::Vec4Array(4);
    withTangents->setVertexAttribArray(6, kept.get(), osg::Array::BIND_PER_VERTEX);
    osg::ref_ptr<QuvShader> shader = new QuvShader(1);
    ASSERT_EQ(6, shader->getAttributeIndex(1));
    ASSERT_EQ(-1, shader->getAttributeIndex(2));

    setNodeShader(model.root.get(), "", kDescendMode, shader.get());
    EXPECT_EQ(nullptr, model.a->getStateSet()->getAttribute(Attr::PROGRAM));
    EXPECT_EQ(shader->getProgram(), model.root->getStateSet()->getAttribute(Attr::PROGRAM));
    EXPECT_EQ(kept.get(), withTangents->getVertexAttribArray(6));
    osg::Geometry* generated = model.a->getDrawable(0)->asGeometry();
    ASSERT_NE(nullptr, generated->getVertexAttribArray(6));
    EXPECT_EQ(4u, generated->getVertexAttribArray(6)->getNumElements());
    EXPECT_EQ(nullptr, generated->getVertexAttribArray(7));

    // A null shader only removes.
    setNodeShader(model.root.get(), "", kDescendMode, nullptr);
    EXPECT_EQ(nullptr, model.root->getStateSet()->getAttribute(Attr::PROGRAM));
}

TEST(NodePrograms, RemovingAShaderWritesOneLinePerDrawableStateSet)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<QuvShader> shader = new QuvShader(0);
    for (int i = 0; i < 2; ++i)
    {
        osg::Geometry* quad = texturedQuad();
        QuvShader::apply(shader.get(), quad->getOrCreateStateSet(), Attr::ON);
        geode->addDrawable(quad);
    }
    geode->addDrawable(texturedQuad());
    ::testing::internal::CaptureStdout();
    removeNodeShader(geode.get(), "", kDescendMode, shader.get());
    EXPECT_EQ("remove shader\nremove shader\n", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(nullptr, geode->getDrawable(0)->getStateSet()->getAttribute(Attr::PROGRAM));
}

TEST(NodePrograms, UniformsReplaceByNameAndRemoveByObject)
{
    TwoGeodes model;
    osg::ref_ptr<osg::Uniform> below = new osg::Uniform("u", 1.0f);
    model.a->getOrCreateStateSet()->addUniform(below.get());
    model.b->getOrCreateStateSet()->addUniform(new osg::Uniform("v", 1));
    osg::ref_ptr<osg::Uniform> set = new osg::Uniform("u", 2.0f);
    setNodeUniform(model.root.get(), "", kDescendMode, set.get());
    EXPECT_EQ(nullptr, model.a->getStateSet()->getUniform("u"));
    EXPECT_EQ(set.get(), model.root->getStateSet()->getUniform("u"));

    // Another object of the same name is not this uniform.
    removeNodeUniform(model.root.get(), "", kDescendMode, below.get());
    EXPECT_EQ(set.get(), model.root->getStateSet()->getUniform("u"));
    removeNodeUniform(model.root.get(), "", kDescendMode, set.get());
    EXPECT_EQ(nullptr, model.root->getStateSet()->getUniform("u"));

    model.root->getStateSet()->addUniform(set.get());
    clearNodeUniforms(model.root.get(), "", kDescendMode, "");
    EXPECT_TRUE(model.root->getStateSet()->getUniformList().empty());
    EXPECT_TRUE(model.b->getStateSet()->getUniformList().empty());
}

TEST(NodePrograms, AssemblyProgramsReplaceAndClear)
{
    TwoGeodes model;
    osg::ref_ptr<osg::VertexProgram> program = new osg::VertexProgram;
    model.a->getOrCreateStateSet()->setAttribute(new osg::VertexProgram);
    setNodeVertexProgram(model.root.get(), "", kDescendMode, program.get());
    EXPECT_EQ(nullptr, model.a->getStateSet()->getAttribute(Attr::VERTEXPROGRAM));
    EXPECT_EQ(program.get(), model.root->getStateSet()->getAttribute(Attr::VERTEXPROGRAM));
    EXPECT_EQ(Attr::ON, model.root->getStateSet()->getMode(GL_VERTEX_PROGRAM_ARB));
    setNodeVertexProgram(model.root.get(), "", kDescendMode, nullptr);
    EXPECT_EQ(nullptr, model.root->getStateSet()->getAttribute(Attr::VERTEXPROGRAM));
}

// --- Effects ---

osg::ref_ptr<quvfx::Effect> effectOfType(const std::string& type)
{
    osg::ref_ptr<quvfx::Effect> effect = new quvfx::Effect;
    effect->typeName = type;
    effect->typeId = quvfx::Effect::getTypeID(type, true);
    return effect;
}

TEST(NodeEffects, EffectsReplaceTheirTypeAndClearByTypeName)
{
    TwoGeodes model;
    osg::ref_ptr<quvfx::EffectAttribute> older = new quvfx::EffectAttribute(effectOfType("nodeTestGlow").get());
    osg::ref_ptr<quvfx::EffectAttribute> other = new quvfx::EffectAttribute(effectOfType("nodeTestBump").get());
    model.a->getOrCreateStateSet()->setAttribute(older.get());
    model.a->getStateSet()->setAttribute(other.get());
    osg::ref_ptr<quvfx::EffectAttribute> newer = new quvfx::EffectAttribute(effectOfType("nodeTestGlow").get());
    // As numbers: a type from 10000 up held in the scene graph's enumeration is undefined.
    EXPECT_EQ(static_cast<int>(older->getType()), static_cast<int>(newer->getType()));
    setNodeEffect(model.root.get(), "", kDescendMode, newer.get());
    EXPECT_EQ(nullptr, model.a->getStateSet()->getAttribute(older->getType()));
    EXPECT_EQ(other.get(), model.a->getStateSet()->getAttribute(other->getType()));
    EXPECT_EQ(newer.get(), model.root->getStateSet()->getAttribute(newer->getType()));

    clearNodeEffects(model.root.get(), "", kDescendMode, "nodeTestNeverRegistered");
    EXPECT_EQ(-1, quvfx::Effect::getTypeID("nodeTestNeverRegistered", false));
    EXPECT_EQ(other.get(), model.a->getStateSet()->getAttribute(other->getType()));
    clearNodeEffects(model.root.get(), "", kDescendMode, "nodeTestBump");
    EXPECT_EQ(nullptr, model.a->getStateSet()->getAttribute(other->getType()));
    EXPECT_EQ(newer.get(), model.root->getStateSet()->getAttribute(newer->getType()));
    clearNodeEffects(model.root.get(), "", kDescendMode, "");
    EXPECT_TRUE(model.root->getStateSet()->getAttributeList().empty());
}

// Node 7 over a model group.
osg::ref_ptr<QuvChild> nodeSeven()
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(new osg::Group);
    node->SetID(7);
    return node;
}

std::vector<quvosg::MatrixUniformUpdateCallback*> projectorsOf(osg::Node* model)
{
    std::vector<quvosg::MatrixUniformUpdateCallback*> found;
    for (osg::Callback* c = model->getCullCallback(); c; c = c->getNestedCallback())
        if (auto* projector = dynamic_cast<quvosg::MatrixUniformUpdateCallback*>(c))
            found.push_back(projector);
    return found;
}

TEST(NodeEffects, ProjectorEffectsShareOneCallbackNamedAfterTheNode)
{
    osg::ref_ptr<QuvChild> node = nodeSeven();
    osg::ref_ptr<QuvEffect> without = new QuvEffect(effectOfType("nodeTestProjector").get());
    {
        quvtest::NotifyCapture log;
        node->SetEffect(without.get(), "quvfx.node.projector", 0);
        EXPECT_EQ(std::vector<std::string>{"** WARNING: Projector effect does not contain property named "
                                           "'quvfx_ProjectorMatrix7'"},
                  log.lines());
        EXPECT_TRUE(projectorsOf(node->getModel()).empty());
    }
    osg::ref_ptr<QuvEffect> first = new QuvEffect(effectOfType("nodeTestProjector").get());
    osg::ref_ptr<QuvEffect> second = new QuvEffect(effectOfType("nodeTestProjector").get());
    for (QuvEffect* effect : {first.get(), second.get()})
        effect->getEffect()->uniforms["quvfx_ProjectorMatrix7"] = new osg::Uniform(osg::Uniform::FLOAT_MAT4, "m");
    node->SetEffect(first.get(), "quvfx.node.projector", 0);
    node->SetEffect(second.get(), "quvfx.node.projector", 0);
    const auto projectors = projectorsOf(node->getModel());
    ASSERT_EQ(1u, projectors.size());
    EXPECT_EQ("quvfx.node.projector", projectors[0]->getName());
    EXPECT_EQ(1, projectors[0]->invert);
    EXPECT_EQ(2u, projectors[0]->getUniforms().size());
    const osg::Matrixd expected = osg::Matrixd::perspective(90, 1, 0.1, 1) * osg::Matrixd::translate(1, 1, 1) *
                                  osg::Matrixd::scale(0.5, 0.5, 0.5);
    EXPECT_EQ(expected, projectors[0]->getMatrix());
    EXPECT_EQ(nullptr, node->getModel()->getStateSet()) << "the projector sets no attribute";

    // Clearing removes every projector callback, and only those.
    auto* extra = new quvosg::MatrixUniformUpdateCallback;
    extra->setName("quvfx.node.projector");
    node->getModel()->addCullCallback(extra);
    node->getModel()->addCullCallback(new quvosg::MatrixUniformUpdateCallback);
    node->ClearEffect("anything", "quvfx.node.projector", 0);
    ASSERT_EQ(1u, projectorsOf(node->getModel()).size());
    EXPECT_EQ("", projectorsOf(node->getModel())[0]->getName());
}

// --- Bump mapping ---

TEST(NodeEffects, DisablingPutsTheCachedEffectOfTheTypeOnTheMatch)
{
    osg::ref_ptr<QuvChild> node = nodeSeven();
    node->DisableEffect("nodeTestDisabled", "", 0);
    const int type = quvfx::Effect::getTypeID("nodeTestDisabled", false);
    ASSERT_NE(-1, type);
    const osg::StateSet* ss = node->getModel()->getStateSet();
    ASSERT_NE(nullptr, ss);
    const osg::StateAttribute* held = ss->getAttribute(static_cast<osg::StateAttribute::Type>(type));
    auto* attribute = dynamic_cast<const quvfx::EffectAttribute*>(held);
    ASSERT_NE(nullptr, attribute);
    EXPECT_EQ("nodeTestDisabled", attribute->effect->typeName);
    node->DisableEffect("nodeTestDisabled", "", 0);
    EXPECT_EQ(held, ss->getAttribute(static_cast<osg::StateAttribute::Type>(type)))
        << "while the node holds it, the cache hands out the same attribute";
}

TEST(NodeEffects, BumpMappingRefusesALightThatDoesNotExist)
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    osg::ref_ptr<osg::Geode> geode = geodeWith("bumpy", texturedQuad());
    node->setModel(geode.get());
    osg::ref_ptr<QuvTexture> normalMap = handle(texture2D());
    {
        quvtest::NotifyCapture log;
        node->SetBumpMap(normalMap.get(), "bumpy", 0, 9);
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Invalid light number (9) for bump map"}, log.lines());
        EXPECT_EQ(nullptr, geode->getStateSet());
        EXPECT_EQ(nullptr, geode->getDrawable(0)->asGeometry()->getVertexAttribArray(6));
    }
    {
        quvtest::NotifyCapture log;
        node->SetBumpMap(normalMap.get(), "missing", 0, 0);
        EXPECT_EQ(std::vector<std::string>{"** WARNING: Could not find subchild with name: 'missing'"}, log.lines());
    }
    node->SetBumpMap(normalMap.get(), "bumpy", 0, 7);
    const osg::StateSet* ss = geode->getStateSet();
    ASSERT_NE(nullptr, ss);
    auto* program = dynamic_cast<const osg::VertexProgram*>(ss->getAttribute(Attr::VERTEXPROGRAM));
    ASSERT_NE(nullptr, program);
    EXPECT_NE(std::string::npos, program->getVertexProgram().find("state.light[7].position"));
    EXPECT_EQ(Attr::OVERRIDE, ss->getAttributePair(Attr::VERTEXPROGRAM)->second & Attr::OVERRIDE);
    EXPECT_EQ(normalMap->GetTexture(), ss->getTextureAttribute(0, Attr::TEXTURE));
    auto* dot3 = dynamic_cast<const osg::TexEnvCombine*>(ss->getTextureAttribute(0, Attr::TEXENV));
    ASSERT_NE(nullptr, dot3);
    EXPECT_EQ(GLint(osg::TexEnvCombine::DOT3_RGB), dot3->getCombine_RGB());
    auto* modulate = dynamic_cast<const osg::TexEnv*>(ss->getTextureAttribute(1, Attr::TEXENV));
    ASSERT_NE(nullptr, modulate);
    EXPECT_EQ(osg::TexEnv::MODULATE, modulate->getMode());
    const osg::Geometry* quad = geode->getDrawable(0)->asGeometry();
    for (unsigned index : {6u, 7u, 15u})
        EXPECT_NE(nullptr, quad->getVertexAttribArray(index)) << index;
}

TEST(NodeEffects, TangentGenerationWarnsWithTheNameItHas)
{
    struct Case
    {
        std::string geometryName;
        std::string geodeName;
        std::string line;
    };
    const Case cases[] = {
        {"", "", "** WARNING: Could not generate tangent/binormal data for geometry"},
        {"", "holder", "** WARNING: Could not generate tangent/binormal data for geometry 'holder'"},
        {"surface", "holder", "** WARNING: Could not generate tangent/binormal data for geometry 'surface'"},
    };
    for (const Case& c : cases)
    {
        osg::Geometry* bare = texturedQuad(c.geometryName);
        bare->setTexCoordArray(0, nullptr);
        osg::ref_ptr<osg::Geode> geode = geodeWith(c.geodeName, bare);
        quvtest::NotifyCapture log;
        generateTangentData(bare, -1, 6, 7);
        EXPECT_EQ(std::vector<std::string>{c.line}, log.lines());
        EXPECT_EQ(nullptr, bare->getVertexAttribArray(6));
    }
    // Nothing needed, nothing generated and nothing said.
    osg::ref_ptr<osg::Geometry> quad = texturedQuad();
    quvtest::NotifyCapture log;
    generateTangentData(quad.get(), 0, -1, -1);
    EXPECT_TRUE(log.lines().empty());
    osg::ref_ptr<osg::Geode> holder = geodeWith("", quad.get());
    generateTangents(holder.get(), "", kDescendMode, 0, 6, 7);
    EXPECT_NE(nullptr, quad->getVertexAttribArray(6));
    EXPECT_NE(nullptr, quad->getVertexAttribArray(7));
}

TEST(NodeEffects, AvatarSubMeshesOnlyLearnTheTangentIndex)
{
    quvtest::TempDir folder;
    osg::ref_ptr<osgCal3D::CoreModel> core = new osgCal3D::CoreModel;
    ASSERT_TRUE(core->loadConfigurationFile(quvtest::writeFixtureCharacter(folder.path()), 0, nullptr));
    osg::ref_ptr<osgCal3D::Model> model = new osgCal3D::Model(core.get());
    ASSERT_FALSE(model->getSubMeshes().empty());
    osgCal3D::SubMesh* body = model->getSubMeshes()[0].get();
    generateTangentData(body, -1, 6, 7);
    EXPECT_EQ(6, body->getTangentIndex());
    EXPECT_EQ(nullptr, body->getVertexAttribArray(7)) << "no binormals are made for it";
}

// --- Particles ---

TEST(NodeParticles, EmissionTruncatesItsCountAndIgnoresWhatIsNoCount)
{
    struct Case
    {
        int command;
        float count;
        unsigned live;
        unsigned cycles;
    };
    const Case cases[] = {{1, 0.9f, 0, 0},
                          {1, 3.7f, 3, 0},
                          {1, std::numeric_limits<float>::quiet_NaN(), 0, 0},
                          {1, -5.0f, 0, 0},
                          {1, 1e12f, 1000, 0},
                          {2, 0.0f, 0, 1},
                          {3, 5.0f, 0, 0}};
    for (const Case& c : cases)
    {
        osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
        osg::ref_ptr<osg::Group> model = new osg::Group;
        // Shared by two parents: emits once per command.
        osg::Group* left = new osg::Group;
        osg::Group* right = new osg::Group;
        left->addChild(system.get());
        right->addChild(system.get());
        model->addChild(left);
        model->addChild(right);
        osg::ref_ptr<QuvChild> node = new QuvChild;
        node->setModel(model.get());
        node->CommandParticleSystem(c.command, c.count, 0, 0, "", kDescendMode);
        EXPECT_EQ(c.live, system->getNumLiveParticles()) << c.command << " " << c.count;
        EXPECT_EQ(c.cycles, system->getNumCycles()) << c.command << " " << c.count;
    }
}

TEST(NodeParticles, EmittersSwitchOffAndTakeTheirColourRange)
{
    osg::ref_ptr<osg::Group> model = new osg::Group;
    osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
    osg::ref_ptr<osgParticle::ParticleSystem> library = new osgParticle::ParticleSystem;
    osg::ref_ptr<osgParticle::ModularEmitter> emitter = new osgParticle::ModularEmitter;
    emitter->setParticleSystem(library.get());
    model->addChild(system.get());
    model->addChild(emitter.get());

    setNodeSpecialMode(model.get(), "", kDescendMode, -10, false, 0);
    EXPECT_FALSE(system->getEnabled());
    EXPECT_FALSE(emitter->isEnabled());
    setNodeSpecialMode(model.get(), "", kDescendMode, -10, true, 0);
    EXPECT_TRUE(system->getEnabled());

    setNodeColor(model.get(), "", kDescendMode, osg::Vec4(1, 0, 0, 0.5f), 5, false);
    setNodeColor(model.get(), "", kDescendMode, osg::Vec4(0, 0, 1, 0.25f), 6, false);
    const std::vector<const osgParticle::Particle*> templates = {&emitter->getParticleTemplate(),
                                                                 &library->getDefaultParticleTemplate()};
    for (const osgParticle::Particle* particle : templates)
    {
        EXPECT_EQ(osg::Vec4(1, 0, 0, 0.5f), particle->getColorRange().minimum);
        EXPECT_EQ(osg::Vec4(0, 0, 1, 0.25f), particle->getColorRange().maximum);
    }
    EXPECT_TRUE(emitter->getUseDefaultTemplate()) << "the emitter keeps using its system's template";
    EXPECT_EQ(nullptr, model->getStateSet());
}

} // namespace
