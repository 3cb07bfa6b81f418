// Hints on models without an engine: what each bit changes on nodes,
// drawables, state sets and textures, and what it leaves.

#include "scene/Hints.h"

#include "anim/particles/ParticleSystem.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "scene/ParticleSystemTransform.h"
#include "tests/support/NotifyCapture.h"

#include <osg/AnimationPath>
#include <osg/FrameStamp>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/KdTree>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgParticle/ParticleSystem>
#include <osgUtil/UpdateVisitor>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

template <class Array>
Array* arrayOf(std::initializer_list<typename Array::ElementDataType> elements)
{
    auto* array = new Array;
    for (const auto& element : elements)
        array->push_back(element);
    return array;
}

osg::Texture2D* textureWithImage()
{
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    return new osg::Texture2D(image.get());
}

// A textured triangle with coordinates on unit 0.
osg::Geometry* triangle()
{
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(arrayOf<osg::Vec3Array>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    geometry->setTexCoordArray(0, arrayOf<osg::Vec2Array>({{0, 0}, {1, 0}, {0, 1}}));
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    return geometry;
}

// A strip of five quads: big enough for an intersection tree, which a
// handful of vertices is not.
osg::Geometry* strip()
{
    auto* vertices = new osg::Vec3Array;
    for (int i = 0; i < 6; ++i)
    {
        vertices->push_back(osg::Vec3(float(i), 0.0f, 0.0f));
        vertices->push_back(osg::Vec3(float(i), 1.0f, 0.0f));
    }
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 0, 12));
    return geometry;
}

osg::Geode* geodeOf(osg::Drawable* drawable)
{
    auto* geode = new osg::Geode;
    geode->addDrawable(drawable);
    return geode;
}

// A particle system with three live particles, in a geode.
osgParticle::ParticleSystem* liveParticles()
{
    auto* system = new osgParticle::ParticleSystem;
    for (int i = 0; i < 3; ++i)
        system->createParticle(nullptr);
    return system;
}

// One of the engine's particle systems with three live particles.
quvfx::ParticleSystem* liveEngineParticles()
{
    auto* system = new quvfx::ParticleSystem;
    system->emit(3);
    return system;
}

class HintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _previous = QuvGlobalState::get().options;
        QuvGlobalState::get().options = new QuvOptions;
    }
    void TearDown() override { QuvGlobalState::get().options = _previous; }

private:
    osg::ref_ptr<QuvOptions> _previous;
};

TEST_F(HintTest, HintZeroVisitsNothingAndWarnsForNoName)
{
    osg::ref_ptr<osg::Geometry> geometry = triangle();
    osg::ref_ptr<osg::Texture2D> texture = textureWithImage();
    geometry->getOrCreateStateSet()->setTextureAttribute(0, texture.get());
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(geodeOf(geometry.get()));

    quvtest::NotifyCapture log;
    applyHint(root.get(), "missing", 4, 0);
    applyHint(root.get(), "", 4, 0);
    EXPECT_EQ("", log.text());
    EXPECT_EQ(osg::Texture::USE_IMAGE_DATA_FORMAT, texture->getInternalFormatMode());

    // Any other hint searches, and says so when the name is missing.
    applyHint(root.get(), "missing", 4, 0x4);
    EXPECT_TRUE(log.hasLine("** WARNING: Could not find subchild with name: 'missing'")) << log.text();
    EXPECT_EQ(osg::Texture::USE_IMAGE_DATA_FORMAT, texture->getInternalFormatMode());
}

TEST_F(HintTest, TextureBitsActOnNodeAndDrawableStateSets)
{
    struct Case
    {
        int hint;
        osg::Texture::InternalFormatMode mode;
        bool unref;
        bool resizeNonPowerOfTwo;
    };
    const Case cases[] = {
        {0x4, osg::Texture::USE_ARB_COMPRESSION, false, true},
        {0x8, osg::Texture::USE_IMAGE_DATA_FORMAT, true, true},
        {0x10, osg::Texture::USE_IMAGE_DATA_FORMAT, false, false},
        {0x1c, osg::Texture::USE_ARB_COMPRESSION, true, false},
        {0x100, osg::Texture::USE_IMAGE_DATA_FORMAT, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hint);
        osg::ref_ptr<osg::Texture2D> onNode = textureWithImage();
        osg::ref_ptr<osg::Texture2D> onDrawable = textureWithImage();
        osg::ref_ptr<osg::Geometry> geometry = triangle();
        geometry->getOrCreateStateSet()->setTextureAttribute(1, onDrawable.get());
        osg::ref_ptr<osg::Group> root = new osg::Group;
        root->getOrCreateStateSet()->setTextureAttribute(0, onNode.get());
        root->addChild(geodeOf(geometry.get()));

        applyHint(root.get(), "", 4, c.hint);
        for (osg::Texture2D* texture : {onNode.get(), onDrawable.get()})
        {
            EXPECT_EQ(c.mode, texture->getInternalFormatMode());
            EXPECT_EQ(c.unref, texture->getUnRefImageDataAfterApply());
            EXPECT_EQ(c.resizeNonPowerOfTwo, texture->getResizeNonPowerOfTwoHint());
        }
    }
}

TEST_F(HintTest, CompressionChangesOnlyTexturesThatUseTheImagesFormat)
{
    osg::ref_ptr<osg::Texture2D> plain = textureWithImage();
    osg::ref_ptr<osg::Texture2D> compressed = textureWithImage();
    compressed->setInternalFormatMode(osg::Texture::USE_S3TC_DXT1_COMPRESSION);
    osg::ref_ptr<osg::Geode> geode = geodeOf(triangle());
    geode->getOrCreateStateSet()->setTextureAttribute(0, plain.get());
    geode->getOrCreateStateSet()->setTextureAttribute(1, compressed.get());

    applyHint(geode.get(), "", 4, 0x4);
    EXPECT_EQ(osg::Texture::USE_ARB_COMPRESSION, plain->getInternalFormatMode());
    EXPECT_EQ(osg::Texture::USE_S3TC_DXT1_COMPRESSION, compressed->getInternalFormatMode());
    // A second pass finds nothing left to compress.
    applyHint(geode.get(), "", 4, 0x4);
    EXPECT_EQ(osg::Texture::USE_ARB_COMPRESSION, plain->getInternalFormatMode());
    EXPECT_EQ(osg::Texture::USE_S3TC_DXT1_COMPRESSION, compressed->getInternalFormatMode());
}

TEST_F(HintTest, OnlyTheNamedSubNodeIsHinted)
{
    osg::ref_ptr<osg::Geometry> named = triangle();
    osg::ref_ptr<osg::Geometry> other = triangle();
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(geodeOf(named.get()));
    root->addChild(geodeOf(other.get()));
    root->getChild(0)->setName("wheel");
    for (osg::Geometry* geometry : {named.get(), other.get()})
        geometry->setUseVertexBufferObjects(false);

    applyHint(root.get(), "wheel", 4, 0x2);
    EXPECT_TRUE(named->getUseVertexBufferObjects());
    EXPECT_FALSE(other->getUseVertexBufferObjects());
}

TEST_F(HintTest, PrivateStateSetsKeepTheirTexturesShared)
{
    osg::ref_ptr<osg::Texture2D> texture = textureWithImage();
    osg::ref_ptr<osg::StateSet> shared = new osg::StateSet;
    shared->setTextureAttribute(0, texture.get());
    shared->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::Geode* geodes[] = {geodeOf(triangle()), geodeOf(triangle())};
    for (osg::Geode* geode : geodes)
    {
        geode->setStateSet(shared.get());
        root->addChild(geode);
    }
    osg::ref_ptr<osg::StateSet> alone = new osg::StateSet;
    root->setStateSet(alone.get());

    applyHint(root.get(), "", 4, 0x800);
    EXPECT_EQ(alone.get(), root->getStateSet());
    EXPECT_NE(geodes[0]->getStateSet(), geodes[1]->getStateSet());
    for (osg::Geode* geode : geodes)
    {
        osg::StateSet* own = geode->getStateSet();
        EXPECT_EQ(1u, own->getNumParents());
        EXPECT_EQ(texture.get(), own->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
        EXPECT_EQ(osg::StateAttribute::OFF, own->getMode(GL_LIGHTING));
    }
}

TEST_F(HintTest, ParticleSystemsAreWrappedOncePerParent)
{
    osg::ref_ptr<osg::Geode> geode = geodeOf(liveParticles());
    osg::ref_ptr<osg::Group> first = new osg::Group;
    osg::ref_ptr<osg::Group> second = new osg::Group;
    first->addChild(geode.get());
    second->addChild(geode.get());
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(first.get());
    root->addChild(second.get());

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        applyHint(root.get(), "", 4, 0x1);
        ASSERT_EQ(2u, geode->getNumParents());
        for (osg::Group* parent : {first.get(), second.get()})
        {
            ASSERT_EQ(1u, parent->getNumChildren());
            auto* transform = dynamic_cast<quv::ParticleSystemTransform*>(parent->getChild(0));
            ASSERT_NE(nullptr, transform);
            ASSERT_EQ(1u, transform->getNumChildren());
            EXPECT_EQ(geode.get(), transform->getChild(0));
        }
    }
}

TEST_F(HintTest, ClearingKillsEveryParticleOfBothKindsOfSystem)
{
    osg::ref_ptr<osgParticle::ParticleSystem> cleared = liveParticles();
    osg::ref_ptr<osgParticle::ParticleSystem> kept = liveParticles();
    osg::ref_ptr<quvfx::ParticleSystem> clearedNode = liveEngineParticles();
    osg::ref_ptr<quvfx::ParticleSystem> keptNode = liveEngineParticles();
    osg::ref_ptr<osg::Group> hinted = new osg::Group;
    hinted->addChild(geodeOf(cleared.get()));
    hinted->addChild(clearedNode.get());
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(hinted.get());
    root->addChild(geodeOf(kept.get()));
    root->addChild(keptNode.get());

    applyHint(hinted.get(), "", 4, 0x200);
    // The engine's system is empty at once; the library's kills at its next update.
    EXPECT_EQ(0u, clearedNode->getNumLiveParticles());
    EXPECT_EQ(3u, keptNode->getNumLiveParticles());
    osg::ref_ptr<osgUtil::UpdateVisitor> update = new osgUtil::UpdateVisitor;
    for (osgParticle::ParticleSystem* system : {cleared.get(), kept.get()})
        system->update(0.01, *update);
    EXPECT_TRUE(cleared->areAllParticlesDead());
    EXPECT_EQ(0, kept->numDeadParticles());
}

TEST_F(HintTest, TexCoordPackingJoinsMatchingTwoDimensionalPairs)
{
    osg::ref_ptr<osg::Geometry> geometry = triangle();
    geometry->setTexCoordArray(8, arrayOf<osg::Vec2Array>({{5, 6}, {7, 8}, {9, 10}}));
    // Unit 1 and 9 differ in length, unit 10 is 3D: both pairs stay.
    geometry->setTexCoordArray(1, arrayOf<osg::Vec2Array>({{0, 0}, {1, 1}, {2, 2}}));
    geometry->setTexCoordArray(9, arrayOf<osg::Vec2Array>({{0, 0}, {1, 1}}));
    geometry->setTexCoordArray(2, arrayOf<osg::Vec2Array>({{0, 0}, {1, 1}, {2, 2}}));
    geometry->setTexCoordArray(10, arrayOf<osg::Vec3Array>({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
    osg::ref_ptr<osg::Geode> geode = geodeOf(geometry.get());

    applyHint(geode.get(), "", 4, 0x40);
    auto* packed = dynamic_cast<osg::Vec4Array*>(geometry->getTexCoordArray(0));
    ASSERT_NE(nullptr, packed);
    ASSERT_EQ(3u, packed->size());
    EXPECT_EQ(osg::Vec4(0, 0, 5, 6), (*packed)[0]);
    EXPECT_EQ(osg::Vec4(0, 1, 9, 10), (*packed)[2]);
    EXPECT_EQ(nullptr, geometry->getTexCoordArray(8));
    EXPECT_NE(nullptr, dynamic_cast<osg::Vec2Array*>(geometry->getTexCoordArray(1)));
    EXPECT_NE(nullptr, geometry->getTexCoordArray(9));
    EXPECT_NE(nullptr, dynamic_cast<osg::Vec2Array*>(geometry->getTexCoordArray(2)));
    EXPECT_NE(nullptr, geometry->getTexCoordArray(10));
}

TEST_F(HintTest, IntersectionTreesOnlyForGeometriesThatDrawThreeDimensionalVertices)
{
    osg::ref_ptr<osg::Geometry> drawn = strip();
    osg::ref_ptr<osg::Geometry> undrawn = strip();
    undrawn->removePrimitiveSet(0);
    osg::ref_ptr<osg::Geometry> doubles = new osg::Geometry;
    auto* vertices = new osg::Vec3dArray;
    for (const osg::Vec3& vertex : *static_cast<osg::Vec3Array*>(drawn->getVertexArray()))
        vertices->push_back(osg::Vec3d(vertex));
    doubles->setVertexArray(vertices);
    doubles->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLE_STRIP, 0, 12));
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (osg::Geometry* geometry : {drawn.get(), undrawn.get(), doubles.get()})
        geode->addDrawable(geometry);

    applyHint(geode.get(), "", 4, 0x400);
    osg::ref_ptr<osg::Shape> tree = drawn->getShape();
    EXPECT_NE(nullptr, dynamic_cast<osg::KdTree*>(tree.get()));
    EXPECT_EQ(nullptr, undrawn->getShape());
    EXPECT_EQ(nullptr, doubles->getShape());
    applyHint(geode.get(), "", 4, 0x400);
    EXPECT_EQ(tree.get(), drawn->getShape());
}

TEST_F(HintTest, TangentsGoToTheConfiguredAttributeIndex)
{
    struct Case
    {
        const char* option;
        unsigned index;
    };
    for (const Case& c : {Case{nullptr, 6u}, Case{"9", 9u}})
    {
        SCOPED_TRACE(c.index);
        if (c.option)
            QuvGlobalState::get().options->set("quv.shader.tangent.index", c.option);
        osg::ref_ptr<osg::Geometry> geometry = triangle();
        osg::ref_ptr<osg::Geode> geode = geodeOf(geometry.get());
        applyHint(geode.get(), "", 4, 0x1000);
        EXPECT_NE(nullptr, dynamic_cast<osg::Vec4Array*>(geometry->getVertexAttribArray(c.index)));
        EXPECT_EQ(c.index + 1, geometry->getNumVertexAttribArrays());
    }
}

TEST_F(HintTest, AnimationPathsRestartFromTheirBeginning)
{
    osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
    path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d(0, 0, 0)));
    path->insert(10.0, osg::AnimationPath::ControlPoint(osg::Vec3d(10, 0, 0)));
    osg::ref_ptr<osg::MatrixTransform> moved = new osg::MatrixTransform;
    moved->setUpdateCallback(new osg::AnimationPathCallback(path.get()));
    osg::ref_ptr<osgUtil::UpdateVisitor> update = new osgUtil::UpdateVisitor;
    osg::ref_ptr<osg::FrameStamp> stamp = new osg::FrameStamp;
    update->setFrameStamp(stamp.get());
    const auto updateAt = [&](double time) {
        stamp->setSimulationTime(time);
        stamp->setReferenceTime(time);
        moved->accept(*update);
        return moved->getMatrix().getTrans().x();
    };
    updateAt(100.0);
    EXPECT_DOUBLE_EQ(5.0, updateAt(105.0));

    applyHint(moved.get(), "", 4, 0x80);
    EXPECT_DOUBLE_EQ(0.0, updateAt(106.0));
    EXPECT_DOUBLE_EQ(2.0, updateAt(108.0));
}

} // namespace
