// The particle-system transform: it cancels the transforms above it from the
// cull traversal on, other traversals use what the last cull found, and it
// goes through every file format with its children and base fields.

#include "scene/ParticleSystemTransform.h"

#include "tests/support/TempDir.h"

#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using quv::ParticleSystemTransform;

// Particles already emitted: a unit box 20 units ahead of the eye.
osg::Geode* particles()
{
    auto* geode = new osg::Geode;
    geode->setName("particles");
    geode->addDrawable(new osg::ShapeDrawable(new osg::Box(osg::Vec3(0.0f, 0.0f, -20.0f), 1.0f)));
    return geode;
}

// One cull of the graph from an eye at the origin looking down -z.
void cull(osg::Node& root)
{
    osg::ref_ptr<osgUtil::CullVisitor> visitor = new osgUtil::CullVisitor;
    osg::ref_ptr<osgUtil::StateGraph> graph = new osgUtil::StateGraph;
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    visitor->setStateGraph(graph.get());
    visitor->setRenderStage(stage.get());
    osg::ref_ptr<osg::Viewport> viewport = new osg::Viewport(0, 0, 100, 100);
    visitor->pushViewport(viewport.get());
    visitor->pushProjectionMatrix(new osg::RefMatrix(osg::Matrixd::perspective(60.0, 1.0, 0.1, 1000.0)));
    visitor->pushModelViewMatrix(new osg::RefMatrix(osg::Matrixd::identity()), osg::Transform::ABSOLUTE_RF);
    root.accept(*visitor);
    visitor->popModelViewMatrix();
    visitor->popProjectionMatrix();
    visitor->popViewport();
}

// An emitter moved to (x, 0, -20) with its particle system in world space.
struct MovingEmitter
{
    MovingEmitter() : root(new osg::Group), emitter(new osg::MatrixTransform), world(new ParticleSystemTransform)
    {
        root->addChild(emitter.get());
        emitter->addChild(world.get());
        world->addChild(particles());
    }
    void moveTo(double x) { emitter->setMatrix(osg::Matrixd::translate(x, 0.0, -20.0)); }
    osg::Vec3 worldCentre() const { return root->getBound().center(); }

    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::MatrixTransform> emitter;
    osg::ref_ptr<ParticleSystemTransform> world;
};

TEST(ParticleSystemTransform, BeforeTheFirstCullItIsTheIdentity)
{
    MovingEmitter e;
    e.moveTo(5.0);
    EXPECT_TRUE(e.world->getInverseParentMatrix().isIdentity());
    EXPECT_EQ(osg::Vec3(5.0f, 0.0f, -40.0f), e.worldCentre());

    cull(*e.root);
    osg::ref_ptr<ParticleSystemTransform> copy =
        static_cast<ParticleSystemTransform*>(e.world->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_FALSE(e.world->getInverseParentMatrix().isIdentity());
    EXPECT_TRUE(copy->getInverseParentMatrix().isIdentity());
    EXPECT_EQ(1u, copy->getNumChildren());
    EXPECT_STREQ("quv", copy->libraryName());
    EXPECT_STREQ("ParticleSystemTransform", copy->className());
}

TEST(ParticleSystemTransform, AfterACullTheParticlesKeepTheirWorldPlaceWhileTheEmitterMoves)
{
    MovingEmitter e;
    for (double x : {5.0, -3.0, 6.0})
    {
        e.moveTo(x);
        cull(*e.root);
        e.root->dirtyBound();
        e.emitter->dirtyBound();
        e.world->dirtyBound();
        const osg::Vec3 centre = e.worldCentre();
        EXPECT_NEAR(0.0f, centre.x(), 1e-5) << x;
        EXPECT_NEAR(-20.0f, centre.z(), 1e-5) << x;
    }
    // Until the next cull other traversals keep the last cull's matrix.
    e.moveTo(10.0);
    e.root->dirtyBound();
    e.emitter->dirtyBound();
    EXPECT_NEAR(4.0f, e.worldCentre().x(), 1e-5);
}

TEST(ParticleSystemTransform, FilesKeepItWithItsChildrenAndBaseFields)
{
    quvtest::TempDir dir;
    for (const char* extension : {"osgt", "osgb", "osg"})
    {
        SCOPED_TRACE(extension);
        osg::ref_ptr<ParticleSystemTransform> written = new ParticleSystemTransform;
        written->setName("world");
        written->setNodeMask(0x5);
        written->addChild(particles());
        const std::string file = dir.file(std::string("particles.") + extension);
        ASSERT_TRUE(osgDB::writeNodeFile(*written, file));
        osg::ref_ptr<osg::Node> node = osgDB::readNodeFile(file);
        auto* read = dynamic_cast<ParticleSystemTransform*>(node.get());
        ASSERT_NE(nullptr, read) << (node ? node->className() : "nothing read");
        EXPECT_EQ("world", read->getName());
        EXPECT_EQ(0x5u, read->getNodeMask());
        ASSERT_EQ(1u, read->getNumChildren());
        EXPECT_EQ("particles", read->getChild(0)->getName());
    }
}

TEST(ParticleSystemTransform, AnUnknownFieldInADotOsgFileIsSkipped)
{
    // Reading reports nothing of its own read, so the reader steps over a
    // field no wrapper knows instead of offering it again for ever.
    quvtest::TempDir dir;
    const std::string file = dir.file("unknown.osg");
    std::ofstream(file) << "ParticleSystemTransform {\n  name \"world\"\n  someFutureField 1 2 3\n"
                           "  num_children 0\n}\n";
    osg::ref_ptr<osg::Node> node = osgDB::readNodeFile(file);
    ASSERT_NE(nullptr, dynamic_cast<ParticleSystemTransform*>(node.get()));
    EXPECT_EQ("world", node->getName());
}

} // namespace
