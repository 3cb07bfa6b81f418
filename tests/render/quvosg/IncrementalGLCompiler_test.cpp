// The incremental GL compiler with a driven clock: each element advances the
// clock by its cost, so the 4 ms budget is tested without sleeping or GL.

#include "render/quvosg/IncrementalGLCompiler.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/State>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A clock in milliseconds, turned into the timer's ticks.
struct DrivenClock
{
    double nowMs = 0.0;
    osg::Timer_t ticks() const
    {
        return static_cast<osg::Timer_t>(nowMs * 1e-3 / osg::Timer::instance()->getSecondsPerTick());
    }
};

DrivenClock* drivenClock = nullptr;

std::vector<const void*>* preparedLog = nullptr;

class CostlyTexture : public osg::Texture2D
{
public:
    explicit CostlyTexture(double costMs) : costMs(costMs) {}
    void apply(osg::State&) const override
    {
        ++applied;
        drivenClock->nowMs += costMs;
        preparedLog->push_back(this);
    }
    double costMs;
    mutable int applied = 0;
};

class CostlyDrawable : public osg::Drawable
{
public:
    explicit CostlyDrawable(double costMs) : costMs(costMs) { setUseDisplayList(false); }
    void drawImplementation(osg::RenderInfo&) const override
    {
        ++drawn;
        drivenClock->nowMs += costMs;
        preparedLog->push_back(this);
    }
    double costMs;
    mutable int drawn = 0;
};

class IncrementalGLCompilerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        drivenClock = &clock;
        preparedLog = &log;
        compiler.renderInfo.setState(new osg::State);
        compiler.setTickFunction([] { return drivenClock->ticks(); });
    }
    void TearDown() override
    {
        drivenClock = nullptr;
        preparedLog = nullptr;
    }

    // The next frame's slice, a frame's time after the last one.
    void nextFrame()
    {
        clock.nowMs += 16.0;
        compiler.start();
    }

    CostlyTexture* addTexture(quvosg::GLCompileSet& set, double costMs)
    {
        osg::ref_ptr<CostlyTexture> texture = new CostlyTexture(costMs);
        set.textures.insert(texture);
        textures.push_back(texture);
        return texture.get();
    }

    CostlyDrawable* addDrawable(quvosg::GLCompileSet& set, double costMs)
    {
        osg::ref_ptr<CostlyDrawable> drawable = new CostlyDrawable(costMs);
        set.drawables.insert(drawable);
        drawables.push_back(drawable);
        return drawable.get();
    }

    DrivenClock clock;
    std::vector<const void*> log;
    quvosg::IncrementalGLCompiler compiler;
    std::vector<osg::ref_ptr<CostlyTexture>> textures;
    std::vector<osg::ref_ptr<CostlyDrawable>> drawables;
};

TEST_F(IncrementalGLCompilerTest, StartsWithAFourMillisecondBudgetAndNoState)
{
    quvosg::IncrementalGLCompiler fresh;
    EXPECT_EQ(fresh.budget, 0.004);
    EXPECT_EQ(fresh.renderInfo.getState(), nullptr);
}

TEST_F(IncrementalGLCompilerTest, TwoThreeMillisecondTexturesPerFrameThenTheDrawables)
{
    quvosg::GLCompileSet set;
    for (int i = 0; i < 10; ++i)
        addTexture(set, 3.0);
    for (int i = 0; i < 3; ++i)
        addDrawable(set, 1.0);

    for (int frame = 1; frame <= 5; ++frame)
    {
        nextFrame();
        EXPECT_FALSE(compiler.compile(set)) << "frame " << frame;
        EXPECT_EQ(set.textures.size(), 10u - 2u * frame) << "frame " << frame;
        EXPECT_EQ(set.drawables.size(), 3u) << "frame " << frame;
    }
    nextFrame();
    EXPECT_TRUE(compiler.compile(set));
    EXPECT_TRUE(set.drawables.empty());

    // Lowest address first within each kind, every texture before any drawable.
    ASSERT_EQ(log.size(), 13u);
    for (size_t i = 1; i < 10; ++i)
        EXPECT_LT(log[i - 1], log[i]);
    for (const auto& texture : textures)
        EXPECT_EQ(texture->applied, 1);
    for (const auto& drawable : drawables)
        EXPECT_EQ(drawable->drawn, 1);
}

TEST_F(IncrementalGLCompilerTest, ASlowElementOverrunsButIsNeverSplit)
{
    quvosg::GLCompileSet set;
    addTexture(set, 10.0);
    addTexture(set, 10.0);
    nextFrame();
    EXPECT_FALSE(compiler.compile(set));
    EXPECT_EQ(set.textures.size(), 1u);
}

TEST_F(IncrementalGLCompilerTest, ACallAfterTheBudgetIsSpentPreparesNothing)
{
    quvosg::GLCompileSet first, second, empty;
    addTexture(first, 5.0);
    addTexture(second, 1.0);
    addDrawable(second, 1.0);
    nextFrame();
    EXPECT_TRUE(compiler.compile(first));
    EXPECT_FALSE(compiler.compile(second));
    EXPECT_EQ(second.textures.size(), 1u);
    EXPECT_EQ(second.drawables.size(), 1u);
    EXPECT_TRUE(compiler.compile(empty));
}

TEST_F(IncrementalGLCompilerTest, EmptySetIsDoneAtOnce)
{
    quvosg::GLCompileSet set;
    osg::ref_ptr<osg::Group> subgraph = new osg::Group;
    quvosg::collectGLObjects(set, subgraph.get());
    nextFrame();
    EXPECT_TRUE(compiler.compile(set));
}

TEST_F(IncrementalGLCompilerTest, WithoutAStateNothingChanges)
{
    quvosg::GLCompileSet set;
    addTexture(set, 1.0);
    addDrawable(set, 1.0);
    compiler.renderInfo.setState(nullptr);
    nextFrame();
    EXPECT_FALSE(compiler.compile(set));
    EXPECT_EQ(set.textures.size(), 1u);
    EXPECT_EQ(set.drawables.size(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(IncrementalGLCompilerTest, TextureSharedByFiftyDrawablesIsUploadedOnce)
{
    osg::ref_ptr<CostlyTexture> shared = new CostlyTexture(0.01);
    osg::ref_ptr<osg::Group> subgraph = new osg::Group;
    for (int i = 0; i < 50; ++i)
    {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        osg::ref_ptr<CostlyDrawable> drawable = new CostlyDrawable(0.01);
        drawable->getOrCreateStateSet()->setTextureAttribute(0, shared.get());
        geode->addDrawable(drawable.get());
        subgraph->addChild(geode.get());
    }
    quvosg::GLCompileSet set;
    quvosg::collectGLObjects(set, subgraph.get());
    EXPECT_EQ(set.textures.size(), 1u);
    EXPECT_EQ(set.drawables.size(), 50u);
    nextFrame();
    EXPECT_TRUE(compiler.compile(set));
    EXPECT_EQ(shared->applied, 1);
}

TEST(GLCompileSetVisitorTest, CollectsTexturesOfEveryUnitAndEveryGeodeDrawable)
{
    osg::ref_ptr<osg::Texture2D> onGroup = new osg::Texture2D, onGeode = new osg::Texture2D,
                                 onDrawable = new osg::Texture2D, unitThree = new osg::Texture2D;
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->getOrCreateStateSet()->setTextureAttribute(0, onGroup.get());
    group->getOrCreateStateSet()->setTextureAttribute(3, unitThree.get());
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->getOrCreateStateSet()->setTextureAttribute(1, onGeode.get());
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->getOrCreateStateSet()->setTextureAttribute(0, onDrawable.get());
    geode->addDrawable(geometry.get());
    geode->addDrawable(geometry.get());
    group->addChild(geode.get());

    quvosg::GLCompileSet set;
    quvosg::collectGLObjects(set, group.get());
    EXPECT_EQ(set.textures.size(), 4u);
    for (osg::Texture* texture : {onGroup.get(), onGeode.get(), onDrawable.get(), unitThree.get()})
        EXPECT_EQ(set.textures.count(texture), 1u);
    EXPECT_EQ(set.drawables.size(), 1u);
    EXPECT_EQ(set.drawables.count(geometry), 1u);
}

} // namespace
