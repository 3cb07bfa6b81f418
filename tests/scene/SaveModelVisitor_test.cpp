// The save preparation takes the engine's run-time additions off a model and
// puts every one back, with its override value, where it was.

#include "anim/AnimationAdapters.h"
#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "scene/ModelSaving.h"
#include "scene/TexMatAnimationPathCallback.h"
#include "tests/scene/LoaderTestSupport.h"

#include <osg/Material>
#include <osg/TexMat>

#include <gtest/gtest.h>

namespace {

using Attr = osg::StateAttribute;

Attr::Type typeOf(int type) { return static_cast<Attr::Type>(type); }

// A state set carrying everything the saver takes off, and one thing it keeps.
struct DressedStateSet
{
    DressedStateSet() : stateSet(new osg::StateSet)
    {
        osg::ref_ptr<osg::AnimationPath> path = new osg::AnimationPath;
        path->insert(0.0, osg::AnimationPath::ControlPoint(osg::Vec3d()));
        osg::ref_ptr<osg::AnimationPathCallback> plain = new osg::AnimationPathCallback(path.get());
        animation = new quv::TexMatAnimationPathCallback(new quv::ElapsedAnimationPathCallback(*plain));
        texMat = new osg::TexMat;
        texMat->setUpdateCallback(animation.get());
        stateSet->setTextureAttribute(2, texMat.get());
        // A texture matrix with a callback of its own kind is not the engine's.
        foreignTexMat = new osg::TexMat;
        foreignCallback = new osg::StateAttributeCallback;
        foreignTexMat->setUpdateCallback(foreignCallback.get());
        stateSet->setTextureAttribute(3, foreignTexMat.get());

        composer = new quvfx::EffectComposerAttribute;
        stateSet->setAttribute(composer.get(), Attr::OVERRIDE);
        enable = quvfx::ComposerEnableAttribute::instance(false);
        stateSet->setAttribute(enable.get(), Attr::PROTECTED);
        effect = new quvfx::EffectAttribute;
        effect->typeId = 10001;
        stateSet->setAttribute(effect.get(), Attr::OVERRIDE | Attr::PROTECTED);
        material = new osg::Material;
        stateSet->setAttribute(material.get());
    }

    bool stripped() const
    {
        return !texMat->getUpdateCallback() && !stateSet->getAttribute(typeOf(quvfx::EffectComposerAttribute::TYPE)) &&
               !stateSet->getAttribute(typeOf(quvfx::ComposerEnableAttribute::TYPE)) &&
               !stateSet->getAttribute(typeOf(10001));
    }

    void expectRestored() const
    {
        EXPECT_EQ(animation.get(), texMat->getUpdateCallback());
        const osg::StateSet::RefAttributePair* pair =
            stateSet->getAttributePair(typeOf(quvfx::EffectComposerAttribute::TYPE));
        ASSERT_NE(nullptr, pair);
        EXPECT_EQ(composer.get(), pair->first.get());
        EXPECT_EQ(Attr::OVERRIDE, pair->second);
        pair = stateSet->getAttributePair(typeOf(quvfx::ComposerEnableAttribute::TYPE));
        ASSERT_NE(nullptr, pair);
        EXPECT_EQ(enable.get(), pair->first.get());
        EXPECT_EQ(Attr::PROTECTED, pair->second);
        pair = stateSet->getAttributePair(typeOf(10001));
        ASSERT_NE(nullptr, pair);
        EXPECT_EQ(effect.get(), pair->first.get());
        EXPECT_EQ(Attr::OVERRIDE | Attr::PROTECTED, pair->second);
    }

    osg::ref_ptr<osg::StateSet> stateSet;
    osg::ref_ptr<osg::TexMat> texMat;
    osg::ref_ptr<quv::TexMatAnimationPathCallback> animation;
    osg::ref_ptr<osg::TexMat> foreignTexMat;
    osg::ref_ptr<osg::StateAttributeCallback> foreignCallback;
    osg::ref_ptr<quvfx::EffectComposerAttribute> composer;
    osg::ref_ptr<quvfx::ComposerEnableAttribute> enable;
    osg::ref_ptr<quvfx::EffectAttribute> effect;
    osg::ref_ptr<osg::Material> material;
};

struct BoundCallback : osg::Node::ComputeBoundingSphereCallback
{
};

TEST(SaveModelVisitor, TakesTheRunTimeAdditionsOffAndPutsThemBack)
{
    osg::ref_ptr<osg::Group> root = quvtest::zUpBox();
    osg::ref_ptr<osg::Callback> cull = new osg::Callback;
    root->setCullCallback(cull.get());
    osg::ref_ptr<BoundCallback> bound = new BoundCallback;
    root->setComputeBoundingSphereCallback(bound.get());
    DressedStateSet onNode;
    root->setStateSet(onNode.stateSet.get());
    osg::Geode* geode = root->getChild(0)->asGeode();
    osg::ref_ptr<osg::Callback> geodeCull = new osg::Callback;
    geode->setCullCallback(geodeCull.get());
    DressedStateSet onDrawable;
    geode->getDrawable(0)->setStateSet(onDrawable.stateSet.get());

    SaveModelVisitor visitor;
    root->accept(visitor);
    EXPECT_EQ(nullptr, root->getCullCallback());
    EXPECT_EQ(nullptr, root->getComputeBoundingSphereCallback());
    EXPECT_EQ(nullptr, geode->getCullCallback());
    EXPECT_TRUE(onNode.stripped());
    EXPECT_TRUE(onDrawable.stripped());
    for (const DressedStateSet* kept : {&onNode, &onDrawable})
    {
        EXPECT_EQ(kept->foreignCallback.get(), kept->foreignTexMat->getUpdateCallback());
        EXPECT_EQ(kept->material.get(), kept->stateSet->getAttribute(Attr::MATERIAL));
    }

    visitor.restore();
    EXPECT_EQ(cull.get(), root->getCullCallback());
    EXPECT_EQ(bound.get(), root->getComputeBoundingSphereCallback());
    EXPECT_EQ(geodeCull.get(), geode->getCullCallback());
    onNode.expectRestored();
    onDrawable.expectRestored();

    // A second restore has nothing left to put back.
    root->setCullCallback(nullptr);
    visitor.restore();
    EXPECT_EQ(nullptr, root->getCullCallback());
}

} // namespace
