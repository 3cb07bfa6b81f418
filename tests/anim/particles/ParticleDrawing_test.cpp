// Particle drawing without a window: the cull traversal by a cull visitor of
// the test's own (per-camera drawables, their back-to-front order, deleted
// render stages), the drawing state of made and read systems, and the shader
// texts as the effect cache reads them.

#include <gtest/gtest.h>

#include <osg/Viewport>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

#include "anim/particles/ParticleShaders.h"
#include "anim/particles/ParticleStartState.h"
#include "anim/particles/ParticleSystem.h"
#include "anim/particles/ParticleSystemDrawable.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "tests/anim/particles/ParticleFileSupport.h"
#include "tests/support/NotifyCapture.h"

namespace {

using quvfx::ParticleSystem;
using quvfx::ParticleSystemDrawable;

// A cull visitor looking from the origin along -z into a render stage, as a scene view sets one up.
class Camera
{
public:
    explicit Camera(osgUtil::RenderStage* stage) : _visitor(new osgUtil::CullVisitor), _stamp(new osg::FrameStamp)
    {
        _visitor->setFrameStamp(_stamp.get());
        _visitor->setStateGraph(new osgUtil::StateGraph);
        _visitor->setRenderStage(stage);
        _visitor->pushViewport(new osg::Viewport(0, 0, 100, 100));
        _visitor->pushProjectionMatrix(new osg::RefMatrix(osg::Matrix::perspective(45.0, 1.0, 0.1, 100.0)));
        _visitor->pushModelViewMatrix(new osg::RefMatrix(osg::Matrix::identity()), osg::Transform::ABSOLUTE_RF);
    }

    // Culls the node in the frame of that number.
    void cull(osg::Node& node, unsigned frameNumber)
    {
        _stamp->setFrameNumber(frameNumber);
        node.accept(*_visitor);
    }

private:
    osg::ref_ptr<osgUtil::CullVisitor> _visitor;
    osg::ref_ptr<osg::FrameStamp> _stamp;
};

// A sorting system whose standing particles are on the view axis at the distances, in this storage order.
osg::ref_ptr<ParticleSystem> particlesAt(const std::vector<float>& distances)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    auto* start = new quvfx::ParticleStartState;
    start->Speed.setConstant(0.0);
    system->addProcessor(start);
    system->setReferenceFrame(1);
    system->setSortMode(1);
    for (float distance : distances)
    {
        const osg::Matrixf placement = osg::Matrixf::translate(0.0f, 0.0f, -distance);
        system->emit(1, 0.0, &placement);
    }
    system->advance(0.001);
    return system;
}

std::vector<unsigned> order(const ParticleSystemDrawable& drawable)
{
    const osg::UIntArray* indices = drawable.getIndices();
    return indices ? std::vector<unsigned>(indices->begin(), indices->begin() + drawable.getIndexCount())
                   : std::vector<unsigned>();
}

TEST(ParticleSorting, EachCameraSortsItsOwnListOncePerFrameAndSurvivorsKeepTheirOrder)
{
    osg::ref_ptr<ParticleSystem> system = particlesAt({5, 2, 8, 1, 9, 3, 7, 4, 10, 6});
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    Camera camera(stage.get());
    camera.cull(*system, 1);
    ASSERT_EQ(1u, system->getSortedDrawables().size());
    ParticleSystemDrawable& drawable = *system->getSortedDrawables().front();
    const std::vector<unsigned> farthestFirst = {8, 4, 2, 6, 9, 0, 7, 5, 1, 3};
    EXPECT_EQ(farthestFirst, order(drawable));
    // The default drawable does not sort.
    EXPECT_EQ(nullptr, system->getDrawable()->getIndices());

    // The live count falls from 10 to 6: the last four records go.
    for (std::size_t slot = 6; slot < 10; ++slot)
        system->killParticle(const_cast<ParticleSystem::Particle&>(system->getParticles()[slot]));
    system->advance(0.001);
    ASSERT_EQ(6u, system->getNumDrawnParticles());
    // Once per frame number: the same frame keeps the list it sorted.
    camera.cull(*system, 1);
    EXPECT_EQ(farthestFirst, order(drawable));
    camera.cull(*system, 2);
    EXPECT_EQ((std::vector<unsigned>{4, 2, 0, 5, 1, 3}), order(drawable));

    // A second camera gets its own drawable; the first keeps its own.
    osg::ref_ptr<osgUtil::RenderStage> other = new osgUtil::RenderStage;
    Camera second(other.get());
    second.cull(*system, 2);
    EXPECT_EQ(2u, system->getSortedDrawables().size());
}

TEST(ParticleSorting, ADeletedRenderStageOrLeavingSortModeOneDropsTheDrawables)
{
    osg::ref_ptr<ParticleSystem> system = particlesAt({3, 1, 2});
    osg::ref_ptr<osgUtil::RenderStage> kept = new osgUtil::RenderStage;
    osg::ref_ptr<osgUtil::RenderStage> deleted = new osgUtil::RenderStage;
    std::vector<osg::ref_ptr<ParticleSystemDrawable>> before;
    {
        Camera first(kept.get());
        Camera second(deleted.get());
        first.cull(*system, 1);
        second.cull(*system, 1);
        before = system->getSortedDrawables();
        ASSERT_EQ(2u, before.size());
        for (const auto& drawable : before)
            EXPECT_EQ(system.get(), drawable->getSystem());
    }
    deleted = nullptr;
    const std::vector<osg::ref_ptr<ParticleSystemDrawable>> after = system->getSortedDrawables();
    ASSERT_EQ(1u, after.size());
    // The dropped drawable, which a render list may still hold, draws nothing.
    for (const auto& drawable : before)
        EXPECT_EQ(drawable == after.front() ? system.get() : nullptr, drawable->getSystem());

    system->setSortMode(0);
    EXPECT_TRUE(system->getSortedDrawables().empty());
    // Back to 1: drawables come with the next cull.
    system->setSortMode(1);
    Camera again(kept.get());
    again.cull(*system, 2);
    EXPECT_EQ(1u, system->getSortedDrawables().size());
}

TEST(ParticleSorting, SystemsWithoutLiveParticlesAndClonedDrawablesHandNothingOver)
{
    osg::ref_ptr<ParticleSystem> system = new ParticleSystem;
    system->setSortMode(1);
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    Camera camera(stage.get());
    camera.cull(*system, 1);
    EXPECT_TRUE(system->getSortedDrawables().empty());
    EXPECT_TRUE(stage->getStateGraphList().empty() && stage->getRenderBinList().empty());

    osg::ref_ptr<ParticleSystemDrawable> clone =
        static_cast<ParticleSystemDrawable*>(system->getDrawable()->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(nullptr, clone->getSystem());
    EXPECT_EQ(system.get(), system->getDrawable()->getSystem());
    osg::ref_ptr<ParticleSystemDrawable> fresh = static_cast<ParticleSystemDrawable*>(system->getDrawable()->cloneType());
    EXPECT_EQ(nullptr, fresh->getSystem());
}

// The composer on a state set, with its value; -1 when absent.
int composerValue(const osg::StateSet* stateSet)
{
    const osg::StateSet::RefAttributePair* pair =
        stateSet ? stateSet->getAttributePair(static_cast<osg::StateAttribute::Type>(quvfx::EffectComposerAttribute::TYPE))
                 : nullptr;
    if (!pair || pair->first != quvfx::particleComposer())
        return -1;
    return static_cast<int>(pair->second);
}

TEST(ParticleDrawState, MadeAndReadSystemsAllCarryTheComposerOnAndProtected)
{
    // Set ON | PROTECTED; OpenSceneGraph keeps only the override bits of an attribute's value.
    const int onAndProtected = osg::StateAttribute::PROTECTED;
    osg::ref_ptr<ParticleSystem> made = new ParticleSystem;
    EXPECT_EQ(onAndProtected, composerValue(made->getDrawStateSet()));
    EXPECT_EQ(made->getDrawStateSet(), made->getDrawable()->getStateSet());

    const std::string withoutState = "#Ascii Scene\n#Version 161\n#Generator OpenSceneGraph 3.6.5\n\n"
                                     "quvfx::ParticleSystem {\n  UniqueID 1\n  1\n  Processor 0 {\n  }\n}\n";
    const std::string withState =
        "#Ascii Scene\n#Version 161\n#Generator OpenSceneGraph 3.6.5\n\n"
        "quvfx::ParticleSystem {\n  UniqueID 1\n  StateSet TRUE {\n    osg::StateSet {\n      UniqueID 2\n"
        "      ModeList 1 {\n        GL_BLEND ON\n      }\n    }\n  }\n  1\n  Processor 0 {\n  }\n}\n";
    for (const std::string& text : {withoutState, withState})
    {
        quvtest::NotifyCapture log(osg::WARN);
        osg::ref_ptr<osg::Node> node = quvtest::readSceneText(text, "osgt");
        auto* read = dynamic_cast<ParticleSystem*>(node.get());
        ASSERT_NE(nullptr, read);
        EXPECT_EQ(onAndProtected, composerValue(read->getDrawStateSet()));
        EXPECT_EQ(std::vector<std::string>{}, log.lines());
        // The file's own state stays the node's, and the composer is not saved with it.
        EXPECT_EQ(-1, composerValue(read->getStateSet()));
    }
    osg::ref_ptr<osg::Node> node = quvtest::readSceneText(withState, "osgt");
    ASSERT_NE(nullptr, node->getStateSet());
    EXPECT_EQ(osg::StateAttribute::ON, node->getStateSet()->getMode(GL_BLEND));
}

TEST(ParticleShaders, TheComposerAndEveryEffectTextLoad)
{
    quvtest::NotifyCapture log(osg::WARN);
    osg::ref_ptr<quvfx::EffectComposerAttribute> composer = quvfx::particleComposer();
    ASSERT_TRUE(composer.valid());
    EXPECT_FALSE(composer->composer->geometryTemplate.empty());
    for (const std::string& text : {std::string(quvfx::kSoftParticleEffect), quvfx::textureTileEffectText(false),
                                    quvfx::textureTileEffectText(true)})
    {
        osg::ref_ptr<quvfx::EffectAttribute> effect = quvfx::EffectCache::instance().getEffect(text);
        ASSERT_TRUE(effect.valid()) << text;
        EXPECT_TRUE(effect->effect->hasPass(composer->composer->passId)) << text;
    }
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

} // namespace
