#include "anim/AnimationUtils.h"

#include <osg/Group>

#include <gtest/gtest.h>

#include "anim/particles/ParticleEmitters.h"

namespace {

using AnimationUtils::Animation;

TEST(ParticleSystemAnimation, ASystemIsFoundOnceAndShowsItsDurationTimeStateLoopAndSpeed)
{
    osg::ref_ptr<quvfx::ParticleSystem> system = new quvfx::ParticleSystem;
    system->setName("sparks");
    system->setDuration(2.0);
    system->addProcessor(new quvfx::ParticleTimeRateEmitter);
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->addChild(system.get());
    root->addChild(system.get());

    AnimationUtils::AnimationList found;
    AnimationUtils::collectAnimations(root.get(), "", 0x4, found, false);
    ASSERT_EQ(1u, found.size());
    Animation& animation = *found[0];
    EXPECT_EQ("sparks", animation.getName());
    EXPECT_EQ(2.0, animation.getDuration());
    EXPECT_EQ(Animation::PLAYING, animation.getState());

    animation.setTime(1.5);
    EXPECT_EQ(1.5, animation.getTime());
    EXPECT_EQ(15u, system->getNumLiveParticles());
    animation.setState(Animation::PAUSED);
    EXPECT_EQ(Animation::PAUSED, animation.getState());
    animation.setState(Animation::TOGGLE);
    EXPECT_EQ(Animation::PLAYING, animation.getState());
    animation.setState(Animation::STOPPED);
    EXPECT_EQ(Animation::STOPPED, animation.getState());
    EXPECT_EQ(0u, system->getNumLiveParticles());
    EXPECT_EQ(0.0, animation.getTime());
    animation.setState(Animation::PLAYING);
    EXPECT_EQ(Animation::PLAYING, animation.getState());

    EXPECT_EQ(Animation::LOOP, animation.getLoopMode());
    animation.setLoopMode(Animation::SWING);
    EXPECT_TRUE(system->getLoop());
    animation.setLoopMode(Animation::ONCE);
    EXPECT_FALSE(system->getLoop());
    EXPECT_EQ(Animation::ONCE, animation.getLoopMode());

    animation.setSpeed(0.5);
    EXPECT_EQ(0.5, system->getSpeed());
    EXPECT_EQ(0.5, animation.getSpeed());

    // A once-only system past its duration with no particles left is finished.
    system->setTime(2.0);
    system->clearParticles();
    EXPECT_EQ(Animation::STOPPED, animation.getState());
}

} // namespace
