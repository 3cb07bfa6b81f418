// The state attributes that carry composers, effects and the composition and
// shadow switches into state sets.

#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShaderComposer.h"
#include "effects/core/ShadowEnableAttribute.h"

#include "tests/support/TempDir.h"
#include "tests/effects/core/EffectTexts.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/State>
#include <osgDB/ReadFile>
#include <osgDB/SharedStateManager>
#include <osgDB/WriteFile>
#include <osgUtil/Optimizer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using quvtest::readEffect;

osg::StateAttribute::Type typeOf(int type)
{
    return static_cast<osg::StateAttribute::Type>(type);
}

// The attribute's type as a number. Types from 2000 up lie outside OpenSceneGraph's
// enumeration: holding one in an enum variable is undefined (the sanitizer build stops on it).
int typeNumber(const osg::StateAttribute& attribute)
{
    return static_cast<int>(attribute.getType());
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

osg::ref_ptr<osg::Geode> quad()
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(), osg::X_AXIS, osg::Y_AXIS));
    return geode;
}

TEST(Attributes, EffectAttributesTakeTheTypeOfTheirEffect)
{
    const auto effect = readEffect("Effect { Type AttributeType }");
    osg::ref_ptr<quvfx::EffectAttribute> attribute = new quvfx::EffectAttribute(effect.get());
    EXPECT_EQ(quvfx::Effect::getTypeID("AttributeType", false), typeNumber(*attribute));
    EXPECT_EQ(effect.get(), attribute->effect.get());
    EXPECT_EQ(effect.get(), attribute->getShaderComponent());
    EXPECT_STREQ("quvfx", attribute->libraryName());
    EXPECT_STREQ("EffectAttribute", attribute->className());

    osg::ref_ptr<quvfx::EffectAttribute> copy =
        static_cast<quvfx::EffectAttribute*>(attribute->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(effect.get(), copy->effect.get());
    EXPECT_EQ(effect.get(), copy->getShaderComponent());
    EXPECT_EQ(0, copy->compare(*attribute));

    osg::ref_ptr<quvfx::EffectAttribute> empty = static_cast<quvfx::EffectAttribute*>(attribute->cloneType());
    EXPECT_EQ(typeNumber(*attribute), typeNumber(*empty));
    EXPECT_NE(effect.get(), empty->effect.get());
    EXPECT_EQ(-1, empty->effect->typeId);
    osg::ref_ptr<quvfx::EffectAttribute> bare = new quvfx::EffectAttribute;
    EXPECT_EQ(-1, typeNumber(*bare));
    EXPECT_EQ(bare->effect.get(), bare->getShaderComponent());

    osg::ref_ptr<quvfx::EffectComposerAttribute> composer = new quvfx::EffectComposerAttribute;
    EXPECT_EQ(quvfx::EffectComposerAttribute::TYPE, typeNumber(*composer));
    EXPECT_EQ(composer->composer.get(), composer->getShaderComponent());
    osg::ref_ptr<quvfx::EffectComposerAttribute> sharing =
        static_cast<quvfx::EffectComposerAttribute*>(composer->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(composer->composer.get(), sharing->composer.get());
    EXPECT_EQ(0, sharing->compare(*composer));
}

TEST(Attributes, AttributesHoldingDifferentObjectsAreDifferentState)
{
    const auto first = readEffect("Effect { Type Compared }");
    const auto second = readEffect("Effect { Type Compared }");
    osg::ref_ptr<quvfx::EffectAttribute> a = new quvfx::EffectAttribute(first.get());
    osg::ref_ptr<quvfx::EffectAttribute> b = new quvfx::EffectAttribute(second.get());
    EXPECT_EQ(typeNumber(*a), typeNumber(*b));
    EXPECT_NE(0, a->compare(*b));
    EXPECT_EQ(-a->compare(*b), b->compare(*a));
    osg::ref_ptr<quvfx::EffectComposerAttribute> c = new quvfx::EffectComposerAttribute;
    osg::ref_ptr<quvfx::EffectComposerAttribute> d = new quvfx::EffectComposerAttribute;
    EXPECT_NE(0, c->compare(*d));
    EXPECT_EQ(-c->compare(*d), d->compare(*c));
    EXPECT_LT(quvfx::ShadowEnableAttribute::instance(false)->compare(*quvfx::ShadowEnableAttribute::instance(true)), 0);
    EXPECT_LT(quvfx::ComposerEnableAttribute::instance(false)->compare(*quvfx::ComposerEnableAttribute::instance(true)),
              0);
}

// Two quads whose state sets differ only in the effect (or composer) they hold.
struct TwoQuads
{
    TwoQuads(osg::StateAttribute* left, osg::StateAttribute* right)
    {
        for (osg::StateAttribute* attribute : {left, right})
        {
            osg::ref_ptr<osg::Geode> geode = quad();
            osg::StateSet* stateSet = geode->getOrCreateStateSet();
            stateSet->setDataVariance(osg::Object::STATIC);
            attribute->setDataVariance(osg::Object::STATIC);
            stateSet->setAttribute(attribute);
            root->addChild(geode);
        }
    }

    osg::StateSet* stateSet(unsigned i) const { return root->getChild(i)->getStateSet(); }

    osg::ref_ptr<osg::Group> root = new osg::Group;
};

TEST(Attributes, StateSharingKeepsDifferentEffectsAndComposersApart)
{
    const auto first = readEffect("Effect { Type Shared }");
    const auto second = readEffect("Effect { Type Shared }");
    const int type = first->typeId;
    for (int sharing = 0; sharing < 2; ++sharing)
    {
        auto share = [sharing](osg::Node* root) {
            if (sharing == 0)
            {
                osgUtil::Optimizer optimizer;
                optimizer.optimize(root, osgUtil::Optimizer::SHARE_DUPLICATE_STATE);
            }
            else
            {
                osg::ref_ptr<osgDB::SharedStateManager> manager = new osgDB::SharedStateManager;
                manager->share(root);
            }
        };
        osg::ref_ptr<quvfx::EffectAttribute> a = new quvfx::EffectAttribute(first.get());
        osg::ref_ptr<quvfx::EffectAttribute> b = new quvfx::EffectAttribute(second.get());
        TwoQuads effects(a.get(), b.get());
        share(effects.root.get());
        EXPECT_NE(effects.stateSet(0), effects.stateSet(1)) << sharing;
        EXPECT_EQ(a.get(), effects.stateSet(0)->getAttribute(typeOf(type))) << sharing;
        EXPECT_EQ(b.get(), effects.stateSet(1)->getAttribute(typeOf(type))) << sharing;

        TwoQuads composers(new quvfx::EffectComposerAttribute, new quvfx::EffectComposerAttribute);
        share(composers.root.get());
        EXPECT_NE(composers.stateSet(0), composers.stateSet(1)) << sharing;

        // The same effect in both: one state set serves both quads.
        TwoQuads same(a.get(), new quvfx::EffectAttribute(first.get()));
        share(same.root.get());
        EXPECT_EQ(same.stateSet(0), same.stateSet(1)) << sharing;
    }
}

TEST(Attributes, SwitchesAreSharedPerValueAndReachTheGraphicsState)
{
    EXPECT_EQ(quvfx::ComposerEnableAttribute::instance(false), quvfx::ComposerEnableAttribute::instance(false));
    EXPECT_NE(quvfx::ComposerEnableAttribute::instance(false), quvfx::ComposerEnableAttribute::instance(true));
    EXPECT_FALSE(quvfx::ComposerEnableAttribute::instance(false)->enabled);
    EXPECT_EQ(quvfx::ShadowEnableAttribute::instance(true), quvfx::ShadowEnableAttribute::instance(true));
    EXPECT_NE(quvfx::ShadowEnableAttribute::instance(false), quvfx::ShadowEnableAttribute::instance(true));
    EXPECT_EQ(quvfx::ShadowEnableAttribute::TYPE, typeNumber(*quvfx::ShadowEnableAttribute::instance(false)));

    osg::ref_ptr<osg::State> state = new osg::State;
    EXPECT_TRUE(quvfx::isShadowEnabled(*state));
    // Through a state set: the scene graph's inline attribute path would hold type 2002 in its enum.
    osg::ref_ptr<osg::StateSet> switched = new osg::StateSet;
    switched->setAttribute(quvfx::ShadowEnableAttribute::instance(false));
    state->apply(switched.get());
    EXPECT_FALSE(quvfx::isShadowEnabled(*state));

    osg::ref_ptr<quvfx::ShaderComposer> composer = new quvfx::ShaderComposer;
    state->setShaderComposer(composer.get());
    quvfx::ComposerEnableAttribute::instance(false)->apply(*state);
    EXPECT_FALSE(composer->enabled);
    quvfx::ComposerEnableAttribute::instance(true)->apply(*state);
    EXPECT_TRUE(composer->enabled);
}

TEST(Attributes, TheShadowSwitchSurvivesSceneFiles)
{
    quvtest::TempDir folder;
    for (bool enabled : {false, true})
    {
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->getOrCreateStateSet()->setAttribute(new quvfx::ShadowEnableAttribute(enabled));
        const std::string text = folder.file(enabled ? "on.osgt" : "off.osgt");
        ASSERT_TRUE(osgDB::writeNodeFile(*node, text));
        const std::string written = readFile(text);
        EXPECT_NE(std::string::npos, written.find("quvfx::ShadowEnableAttribute")) << enabled;
        EXPECT_EQ(!enabled, written.find("Enabled FALSE") != std::string::npos) << written;
        EXPECT_EQ(!enabled, written.find("Enabled") != std::string::npos) << written;
        const std::string binary = folder.file(enabled ? "on.osgb" : "off.osgb");
        ASSERT_TRUE(osgDB::writeNodeFile(*node, binary));
        for (const std::string& file : {text, binary})
        {
            osg::ref_ptr<osg::Node> read = osgDB::readRefNodeFile(file);
            ASSERT_TRUE(read.valid()) << file;
            ASSERT_NE(nullptr, read->getStateSet()) << file;
            const auto* shadow = dynamic_cast<const quvfx::ShadowEnableAttribute*>(
                read->getStateSet()->getAttribute(typeOf(quvfx::ShadowEnableAttribute::TYPE)));
            ASSERT_NE(nullptr, shadow) << file;
            EXPECT_EQ(enabled, shadow->enabled) << file;
        }
    }
}

TEST(Attributes, PlacingAnEffectThatAsksForTangentsGivesTheGeometryThem)
{
    const auto tangents = readEffect("Effect { Type Tangents\nTangentCoordUnit 0 }");
    const auto none = readEffect("Effect { Type NoTangents }");
    struct Case
    {
        const quvfx::Effect* effect;
        bool onDrawable;
        bool expected;
    };
    const Case cases[] = {{tangents.get(), false, true}, {tangents.get(), true, true}, {none.get(), false, false}};
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::Geode> geode = quad();
        osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
        osg::StateSet* stateSet = c.onDrawable ? geometry->getOrCreateStateSet() : geode->getOrCreateStateSet();
        osg::ref_ptr<quvfx::EffectAttribute> attribute =
            new quvfx::EffectAttribute(const_cast<quvfx::Effect*>(c.effect));
        attribute->setOnStateSet(stateSet, osg::StateAttribute::OVERRIDE);
        EXPECT_EQ(attribute.get(), stateSet->getAttribute(attribute->getType()));
        EXPECT_EQ(osg::StateAttribute::OVERRIDE, stateSet->getAttributePair(attribute->getType())->second);
        EXPECT_EQ(c.expected, geometry->getVertexAttribArray(6) != nullptr) << c.onDrawable;
        EXPECT_EQ(nullptr, geometry->getVertexAttribArray(7));
    }
}

} // namespace
