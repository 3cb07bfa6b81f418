// Render state, colour, masks and pseudo modes of a node and its named
// sub-nodes, on one small model: a group with a plain geode and a styled one
// that carries its own Depth, CullFace and material and textures on units 0
// and 2.

#include "render/QuvScene.h"
#include "render/quvosg/NodeMask.h"
#include "scene/ColorOperations.h"
#include "scene/GrabFrame.h"
#include "scene/PseudoModes.h"
#include "scene/QuvChild.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvaneClipPlaneCallback.h"
#include "scene/RenderStateOperations.h"
#include "scene/SubNodeVisibility.h"
#include "tests/support/ArrayOf.h"
#include "tests/support/NotifyCapture.h"

#include <osg/BlendFunc>
#include <osg/ClipPlane>
#include <osg/CullFace>
#include <osg/Depth>
#include <osg/Fog>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightModel>
#include <osg/Material>
#include <osg/Point>
#include <osg/PointSprite>
#include <osg/PolygonMode>
#include <osg/ShadeModel>
#include <osg/ShapeDrawable>
#include <osg/TexEnv>
#include <osg/Texture2D>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Attr = osg::StateAttribute;

constexpr int kDefaultMode = 4; // descend below matches

// root "root"
//  +- plain "plain": drawable "plainDraw" (no state)
//  +- styled "styled" (Depth LESS, CullFace FRONT, material with specular
//     (0.2, 0.3, 0.4, 1) and diffuse alpha 0.25, textures on units 0 and 2):
//     drawable "styledDraw"
struct StateModel
{
    StateModel()
    {
        root = new osg::Group;
        root->setName("root");
        plain = geode("plain");
        styled = geode("styled");
        osg::StateSet* ss = styled->getOrCreateStateSet();
        ss->setAttribute(new osg::Depth(osg::Depth::LESS));
        ss->setAttributeAndModes(new osg::CullFace(osg::CullFace::FRONT));
        material = new osg::Material;
        material->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0.2f, 0.3f, 0.4f, 1.0f));
        material->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(0.5f, 0.5f, 0.5f, 0.25f));
        ss->setAttribute(material.get());
        texture0 = new osg::Texture2D;
        texture2 = new osg::Texture2D;
        ss->setTextureAttributeAndModes(0, texture0.get());
        ss->setTextureAttributeAndModes(2, texture2.get());
        root->addChild(plain);
        root->addChild(styled);
    }

    osg::Geode* geode(const std::string& name)
    {
        auto* g = new osg::Geode;
        g->setName(name);
        auto* drawable = new osg::Geometry;
        drawable->setName(name + "Draw");
        g->addDrawable(drawable);
        return g;
    }

    osg::StateSet* rootSet() const { return root->getStateSet(); }
    osg::StateSet* styledSet() const { return styled->getStateSet(); }

    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Geode> plain, styled;
    osg::ref_ptr<osg::Material> material;
    osg::ref_ptr<osg::Texture2D> texture0, texture2;
};

const osg::Depth* depthOf(const osg::StateSet* ss)
{
    return ss ? dynamic_cast<const osg::Depth*>(ss->getAttribute(Attr::DEPTH)) : nullptr;
}

const osg::Material* materialOf(const osg::StateSet* ss)
{
    return ss ? dynamic_cast<const osg::Material*>(ss->getAttribute(Attr::MATERIAL)) : nullptr;
}

// --- Render state ---

TEST(NodeRenderState, DepthFunctionModifiesTheDepthInReachOrAddsOneAtTheRoot)
{
    struct Case
    {
        int flags;
        bool rootGetsDepth;
        osg::Depth::Function styledAfter;
    };
    const Case cases[] = {{kDefaultMode, false, osg::Depth::ALWAYS}, {0, true, osg::Depth::LESS}};
    for (const Case& c : cases)
    {
        StateModel model;
        setNodeDepthFunc(model.root.get(), "", c.flags, GL_ALWAYS);
        EXPECT_EQ(c.styledAfter, depthOf(model.styledSet())->getFunction()) << c.flags;
        ASSERT_EQ(c.rootGetsDepth, depthOf(model.rootSet()) != nullptr) << c.flags;
        if (!c.rootGetsDepth)
            continue;
        // A new Depth: the defaults, the function, set without modes.
        const osg::Depth* made = depthOf(model.rootSet());
        EXPECT_EQ(osg::Depth::ALWAYS, made->getFunction());
        EXPECT_EQ(0.0, made->getZNear());
        EXPECT_EQ(1.0, made->getZFar());
        EXPECT_TRUE(made->getWriteMask());
        EXPECT_TRUE(model.rootSet()->getModeList().empty());
    }
}

TEST(NodeRenderState, ReplaceOperationsSetOneAttributeAtTheMatchRoot)
{
    StateModel model;
    setNodeCullFace(model.root.get(), "", kDefaultMode, GL_BACK);
    EXPECT_EQ(nullptr, model.styledSet()->getAttribute(Attr::CULLFACE));
    auto* cull = dynamic_cast<osg::CullFace*>(model.rootSet()->getAttribute(Attr::CULLFACE));
    ASSERT_NE(nullptr, cull);
    EXPECT_EQ(osg::CullFace::BACK, cull->getMode());
    EXPECT_EQ(Attr::ON, model.rootSet()->getMode(GL_CULL_FACE));

    // Alpha factors of -1 take the colour factors.
    setNodeBlendFunc(model.root.get(), "styled", 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, -1, -1);
    auto* blend = dynamic_cast<osg::BlendFunc*>(model.styledSet()->getAttribute(Attr::BLENDFUNC));
    ASSERT_NE(nullptr, blend);
    EXPECT_EQ(GLenum(GL_SRC_ALPHA), blend->getSourceAlpha());
    EXPECT_EQ(GLenum(GL_ONE_MINUS_SRC_ALPHA), blend->getDestinationAlpha());
    EXPECT_EQ(Attr::ON, model.styledSet()->getMode(GL_BLEND));

    // The override bit reaches what is set.
    setNodePointSize(model.root.get(), "plain", 0x8, 4.0f);
    const osg::StateSet::RefAttributePair* point = model.plain->getStateSet()->getAttributePair(Attr::POINT);
    ASSERT_NE(nullptr, point);
    EXPECT_EQ(Attr::OVERRIDE, point->second & Attr::OVERRIDE);
    EXPECT_EQ(4.0f, static_cast<const osg::Point*>(point->first.get())->getSize());
    EXPECT_TRUE(model.plain->getStateSet()->getModeList().empty()) << "point smoothing stays as it was";
}

TEST(NodeRenderState, PolygonModeKindsAndDrawOrderKinds)
{
    const std::pair<int, osg::PolygonMode::Mode> kinds[] = {
        {0, osg::PolygonMode::FILL},
        {1, osg::PolygonMode::LINE},
        {2, osg::PolygonMode::POINT},
        {3, osg::PolygonMode::FILL}};
    for (const auto& kind : kinds)
    {
        StateModel model;
        setNodePolygonMode(model.root.get(), "", 0, kind.first);
        auto* mode = dynamic_cast<osg::PolygonMode*>(model.rootSet()->getAttribute(Attr::POLYGONMODE));
        ASSERT_NE(nullptr, mode);
        EXPECT_EQ(kind.second, mode->getMode(osg::PolygonMode::FRONT)) << kind.first;
        EXPECT_EQ(kind.second, mode->getMode(osg::PolygonMode::BACK)) << kind.first;
    }

    const std::pair<int, const char*> bins[] = {{1, "DepthSortedBin"},     {2, "SORT_BACK_TO_FRONT"},
                                                {3, "SORT_FRONT_TO_BACK"}, {4, "TraversalOrderBin"},
                                                {0, "RenderBin"},          {9, "RenderBin"}};
    for (const auto& bin : bins)
    {
        StateModel model;
        model.styledSet()->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
        setNodeDrawOrder(model.root.get(), "", kDefaultMode | 0x8, 7, bin.first);
        EXPECT_EQ(osg::StateSet::INHERIT_RENDERBIN_DETAILS, model.styledSet()->getRenderBinMode());
        EXPECT_EQ(7, model.rootSet()->getBinNumber());
        EXPECT_EQ(bin.second, model.rootSet()->getBinName()) << bin.first;
        EXPECT_EQ(osg::StateSet::OVERRIDE_RENDERBIN_DETAILS, model.rootSet()->getRenderBinMode());
    }
}

TEST(NodeRenderState, FogChangesAnExistingFogAndSwitchesItOn)
{
    StateModel model;
    osg::ref_ptr<osg::Fog> fog = new osg::Fog;
    model.styledSet()->setAttribute(fog.get());
    setNodeFog(model.root.get(), "", kDefaultMode, GL_LINEAR, 2.0f, 9.0f, 0.5f);
    setNodeFogColor(model.root.get(), "", kDefaultMode, 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(fog.get(), model.styledSet()->getAttribute(Attr::FOG));
    EXPECT_EQ(Attr::ON, model.styledSet()->getMode(GL_FOG));
    EXPECT_EQ(osg::Fog::LINEAR, fog->getMode());
    EXPECT_EQ(9.0f, fog->getEnd());
    EXPECT_EQ(osg::Vec4(1, 0, 0, 1), fog->getColor());
    EXPECT_EQ(nullptr, model.rootSet());
}

TEST(NodeRenderState, TextureModesWithoutAUnitReachEveryUnitAStateSetHolds)
{
    StateModel model;
    setNodeGLMode(model.root.get(), "styled", 0, GL_TEXTURE_2D, false, -1);
    for (unsigned unit : {0u, 1u, 2u})
        EXPECT_EQ(Attr::OFF, model.styledSet()->getTextureMode(unit, GL_TEXTURE_2D)) << unit;
    EXPECT_EQ(3u, model.styledSet()->getTextureModeList().size());

    // A state set without textures gets the mode nowhere.
    setNodeGLMode(model.root.get(), "plain", 0, GL_TEXTURE_2D, true, -1);
    ASSERT_NE(nullptr, model.plain->getStateSet());
    EXPECT_TRUE(model.plain->getStateSet()->getTextureModeList().empty());

    // Other modes are plain modes; a set removes them below first.
    model.styledSet()->setMode(GL_LIGHTING, Attr::ON);
    setNodeGLMode(model.root.get(), "", kDefaultMode, GL_LIGHTING, false, 0);
    EXPECT_EQ(Attr::INHERIT, model.styledSet()->getMode(GL_LIGHTING));
    EXPECT_EQ(Attr::OFF, model.rootSet()->getMode(GL_LIGHTING));
}

TEST(NodeRenderState, ClearingByTypeRemovesOnlyWhatTheTypeNames)
{
    // -117 with a name: the match is left with no state set at all.
    {
        StateModel model;
        clearNodeAttribute(model.root.get(), "styled", kDefaultMode, -117, 0);
        EXPECT_EQ(nullptr, model.styledSet());
    }
    // -119 with member 1: a cull face is always member 0, so nothing goes.
    {
        StateModel model;
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -119, 1);
        EXPECT_NE(nullptr, model.styledSet()->getAttribute(Attr::CULLFACE));
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -119, 0);
        EXPECT_EQ(nullptr, model.styledSet()->getAttribute(Attr::CULLFACE));
        EXPECT_EQ(Attr::INHERIT, model.styledSet()->getMode(GL_CULL_FACE));
        EXPECT_EQ(nullptr, model.rootSet()) << "a clear never makes a state set";
    }
    // -113 with member -1: every clip plane and every clip-plane callback goes;
    // an attribute of the engine's own type beside them stays.
    {
        StateModel model;
        osg::ref_ptr<quv::GrabFrame> grab = new quv::GrabFrame;
        model.styled->getOrCreateStateSet()->setAttribute(grab.get());
        setNodeClipPlane(model.root.get(), "styled", 0, 1, 0, 1, 0, 0, 0);
        setNodeClipPlane(model.root.get(), "styled", 0, 3, 1, 0, 0, 0, 3);
        setNodeClipPlane(model.root.get(), "", 0, 2, 0, 0, 1, 0, 1);
        ASSERT_NE(nullptr, model.styledSet()->getAttribute(Attr::CLIPPLANE, 1));
        ASSERT_NE(nullptr, dynamic_cast<QuvaneClipPlaneCallback*>(model.root->getCullCallback()));
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -113, -1);
        EXPECT_EQ(nullptr, model.styledSet()->getAttribute(Attr::CLIPPLANE, 1));
        EXPECT_EQ(nullptr, model.styledSet()->getAttribute(Attr::CLIPPLANE, 3));
        EXPECT_EQ(nullptr, model.root->getCullCallback());
        EXPECT_EQ(grab.get(), model.styledSet()->getAttribute(grab->getType()));
    }
    // Texture attributes by unit; a type outside the table does nothing.
    {
        StateModel model;
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -100, 2);
        EXPECT_NE(nullptr, model.styledSet()->getTextureAttribute(0, Attr::TEXTURE));
        EXPECT_EQ(nullptr, model.styledSet()->getTextureAttribute(2, Attr::TEXTURE));
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -99, 0);
        clearNodeAttribute(model.root.get(), "", kDefaultMode, -3, 0);
        EXPECT_EQ(nullptr, depthOf(model.styledSet()));
        EXPECT_NE(nullptr, materialOf(model.styledSet()));
    }
}

TEST(NodeRenderState, ClipPlanesReplaceTheirNumberAndFrameOneGoesOnTheCullCallbacks)
{
    StateModel model;
    setNodeClipPlane(model.root.get(), "styled", 0, 1, 1, 0, 0, 0, 0);
    setNodeClipPlane(model.root.get(), "styled", 0, 2, 0, 1, 0, 0, 0);
    setNodeClipPlane(model.root.get(), "styled", 0, 1, 0, 0, 1, -2, 0);
    auto* one = dynamic_cast<osg::ClipPlane*>(model.styledSet()->getAttribute(Attr::CLIPPLANE, 1));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(osg::Vec4d(0, 0, 1, -2), one->getClipPlane());
    EXPECT_NE(nullptr, model.styledSet()->getAttribute(Attr::CLIPPLANE, 2));
    EXPECT_EQ(Attr::ON, model.styledSet()->getMode(GL_CLIP_PLANE1));

    setNodeClipPlane(model.root.get(), "styled", 0, 1, 0, 1, 0, 0, 1);
    EXPECT_EQ(nullptr, model.styledSet()->getAttribute(Attr::CLIPPLANE, 1));
    osg::ref_ptr<QuvaneClipPlaneCallback> callback =
        dynamic_cast<QuvaneClipPlaneCallback*>(model.styled->getCullCallback());
    ASSERT_NE(nullptr, callback);
    EXPECT_EQ(1, callback->getPlaneNumber());
    EXPECT_EQ(osg::Vec4d(0, 1, 0, 0), callback->getPlane());
    setNodeClipPlane(model.root.get(), "styled", 0, 1, 0, 1, 0, 0, 1);
    auto* again = dynamic_cast<QuvaneClipPlaneCallback*>(model.styled->getCullCallback());
    ASSERT_NE(nullptr, again);
    EXPECT_NE(callback.get(), again) << "set again, the plane replaces its callback";
    EXPECT_EQ(nullptr, again->getNestedCallback());
}

// --- Masks and visibility ---

TEST(NodeRenderState, MasksCombineAndSurviveHiding)
{
    StateModel model;
    model.styled->setNodeMask(0xffffffffu);
    setSubNodeMask(model.root.get(), "styled", kDefaultMode, 0x18, 2);
    EXPECT_EQ(0xffffffe7u, model.styled->getNodeMask());
    EXPECT_EQ(0xffffffe7u, getSubNodeMask(model.root.get(), "styled", kDefaultMode));
    EXPECT_EQ(0u, getSubNodeMask(model.root.get(), "missing", kDefaultMode));

    setSubNodeVisible(model.root.get(), "styled", kDefaultMode, 0);
    EXPECT_FALSE(getSubNodeVisible(model.root.get(), "styled", kDefaultMode));
    setSubNodeMask(model.root.get(), "styled", kDefaultMode, 0x5, 0);
    EXPECT_EQ(0u, model.styled->getNodeMask()) << "a hidden node stays hidden";
    EXPECT_EQ(0x5u, getSubNodeMask(model.root.get(), "styled", kDefaultMode));
    setSubNodeVisible(model.root.get(), "styled", kDefaultMode, 1);
    EXPECT_EQ(0x5u, model.styled->getNodeMask());

    setSubNodeVisible(model.root.get(), "styled", kDefaultMode, -1);
    setSubNodeVisible(model.root.get(), "styled", kDefaultMode, -1);
    EXPECT_TRUE(getSubNodeVisible(model.root.get(), "styled", kDefaultMode));
    EXPECT_EQ(0x5u, model.styled->getNodeMask());
}

TEST(NodeRenderState, TheIdFlagPseudoModeSwitchesWhichNodeAnswersForHits)
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(new osg::Group);
    node->SetID(3);
    auto* data = dynamic_cast<QuvNodeData*>(node->getTransform()->getUserData());
    ASSERT_NE(nullptr, data);
    node->SetMode("ignored", -28, false, 0, 0);
    EXPECT_EQ(0, data->flags & QuvNodeData::TARGET);
    node->SetMode("", -28, true, 0, 0);
    EXPECT_EQ(QuvNodeData::TARGET, data->flags & QuvNodeData::TARGET);
}

// --- Colour and alpha ---

TEST(NodeRenderState, ColourWritesEveryMaterialInReachOrAddsOneAtTheRoot)
{
    // Without any material: one default material at the root, nothing below.
    {
        StateModel model;
        model.styledSet()->removeAttribute(Attr::MATERIAL);
        setNodeColor(model.root.get(), "", kDefaultMode, osg::Vec4(1, 0, 0, 0.5f), 0, false);
        const osg::Material* made = materialOf(model.rootSet());
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(osg::Vec4(1, 0, 0, 1), made->getDiffuse(osg::Material::FRONT));
        EXPECT_EQ(osg::Vec4(1, 0, 0, 1), made->getDiffuse(osg::Material::BACK));
        EXPECT_EQ(10.0f, made->getShininess(osg::Material::FRONT));
        EXPECT_EQ(nullptr, materialOf(model.styledSet()));
        EXPECT_EQ(nullptr, model.plain->getStateSet());
    }
    // With one: it changes and keeps its own alpha; none is added.
    {
        StateModel model;
        setNodeColor(model.root.get(), "", kDefaultMode, osg::Vec4(0, 1, 0, 1), 0, false);
        EXPECT_EQ(osg::Vec4(0, 1, 0, 0.25f), model.material->getDiffuse(osg::Material::BACK));
        EXPECT_EQ(nullptr, model.rootSet());
        setNodeColor(model.root.get(), "", kDefaultMode, osg::Vec4(0.5f, 0, 0, 1), 4, false);
        EXPECT_EQ(0.5f, model.material->getShininess(osg::Material::FRONT));
        EXPECT_EQ(osg::Vec4(0.2f, 0.3f, 0.4f, 1.0f), getNodeColor(model.root.get(), "", kDefaultMode, 1));
        EXPECT_EQ(osg::Vec4(0.5f, 0, 0, 0), getNodeColor(model.root.get(), "", kDefaultMode, 4));
        EXPECT_EQ(osg::Vec4(0, 0, 0, 0), getNodeColor(model.root.get(), "plain", kDefaultMode, 0));
    }
}

TEST(NodeRenderState, AnInvalidColourModeIsReportedAndChangesNothing)
{
    for (int mode : {8, -1})
    {
        StateModel model;
        quvtest::NotifyCapture log;
        setNodeColor(model.root.get(), "", kDefaultMode, osg::Vec4(1, 0, 0, 1), mode, false);
        EXPECT_EQ(std::vector<std::string>{"** ERROR: Invalid color mode (" + std::to_string(mode) + ")"},
                  log.lines());
        EXPECT_EQ(nullptr, model.rootSet());
        EXPECT_EQ(osg::Vec4(0.5f, 0.5f, 0.5f, 0.25f), model.material->getDiffuse(osg::Material::FRONT));
    }
}

TEST(NodeRenderState, ModeSevenColoursShapesAndColourArraysKeepingAlpha)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    auto* shape = new osg::ShapeDrawable(new osg::Box);
    shape->setColor(osg::Vec4(0, 0, 0, 0.5f));
    geode->addDrawable(shape);
    auto* floats = quvtest::arrayOf<osg::Vec4Array>({osg::Vec4(0, 0, 0, 0.3f), osg::Vec4(0, 0, 1, 0.6f)});
    auto* threes = quvtest::arrayOf<osg::Vec3Array>({osg::Vec3(0, 0, 0)});
    auto* bytes = quvtest::arrayOf<osg::Vec4ubArray>({osg::Vec4ub(0, 0, 0, 7)});
    for (osg::Array* colours : std::vector<osg::Array*>{floats, threes, bytes})
    {
        auto* geometry = new osg::Geometry;
        geometry->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
        geode->addDrawable(geometry);
    }
    const unsigned before = floats->getModifiedCount();

    setNodeColor(geode.get(), "", kDefaultMode, osg::Vec4(1, 0.5f, 0, 1), 7, false);
    EXPECT_EQ(osg::Vec4(1, 0.5f, 0, 0.5f), shape->getColor());
    EXPECT_EQ(osg::Vec4(1, 0.5f, 0, 0.3f), (*floats)[0]);
    EXPECT_EQ(osg::Vec4(1, 0.5f, 0, 0.6f), (*floats)[1]);
    EXPECT_GT(floats->getModifiedCount(), before);
    EXPECT_EQ(osg::Vec3(1, 0.5f, 0), (*threes)[0]);
    EXPECT_EQ(osg::Vec4ub(255, 128, 0, 7), (*bytes)[0]);
    EXPECT_EQ(nullptr, geode->getStateSet()) << "no material changes";
}

TEST(NodeRenderState, AlphaMakesStateSetsTransparentUnlessAskedNot)
{
    struct Case
    {
        int flags;
        int hint;
        bool blend;
        int hintAfter;
    };
    const Case cases[] = {
        {kDefaultMode, osg::StateSet::DEFAULT_BIN, true, osg::StateSet::TRANSPARENT_BIN},
        {kDefaultMode | 0x20, osg::StateSet::DEFAULT_BIN, false, osg::StateSet::DEFAULT_BIN},
        {kDefaultMode, osg::StateSet::OPAQUE_BIN, true, osg::StateSet::OPAQUE_BIN},
    };
    for (const Case& c : cases)
    {
        StateModel model;
        model.styledSet()->setRenderingHint(c.hint);
        setNodeAlpha(model.root.get(), "", c.flags, 0.5f);
        EXPECT_EQ(0.5f, model.material->getDiffuse(osg::Material::BACK).a());
        EXPECT_EQ(c.blend ? Attr::ON : Attr::INHERIT, model.styledSet()->getMode(GL_BLEND)) << c.flags;
        EXPECT_EQ(c.hintAfter, model.styledSet()->getRenderingHint()) << c.flags;
        EXPECT_EQ(nullptr, model.rootSet());
        // An alpha of 1 never switches transparency off again.
        setNodeAlpha(model.root.get(), "", c.flags, 1.0f);
        EXPECT_EQ(1.0f, model.material->getDiffuse(osg::Material::FRONT).a());
        EXPECT_EQ(c.blend ? Attr::ON : Attr::INHERIT, model.styledSet()->getMode(GL_BLEND));
        EXPECT_EQ(c.hintAfter, model.styledSet()->getRenderingHint());
    }
}

TEST(NodeRenderState, OnTheFlyGeometryTakesColourAndAlphaIntoItsVertexColours)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    auto* layer = new osg::Geometry;
    layer->setUserData(new QuvPrimitiveData);
    auto* colours = quvtest::arrayOf<osg::Vec4Array>({osg::Vec4(0, 0, 0, 0.4f)});
    layer->setColorArray(colours, osg::Array::BIND_PER_VERTEX);
    geode->addDrawable(layer);
    setNodeColor(geode.get(), "", kDefaultMode, osg::Vec4(0, 1, 0, 1), 0, false);
    EXPECT_EQ(osg::Vec4(0, 1, 0, 0.4f), (*colours)[0]);
    setNodeAlpha(geode.get(), "", kDefaultMode, 0.7f);
    EXPECT_EQ(osg::Vec4(0, 1, 0, 0.7f), (*colours)[0]);

    // Clearing vertex colours leaves on-the-fly geometry alone.
    auto* loaded = new osg::Geometry;
    loaded->setColorArray(new osg::Vec4Array(1), osg::Array::BIND_OVERALL);
    geode->addDrawable(loaded);
    clearNodeAttribute(geode.get(), "", kDefaultMode, -122, 0);
    EXPECT_EQ(colours, layer->getColorArray());
    EXPECT_EQ(nullptr, loaded->getColorArray());
}

TEST(NodeRenderState, AppearanceTakesOneChoicePerGroup)
{
    StateModel model;
    setNodeAppearance(model.root.get(), "", kDefaultMode, 0x2 | 0x80, 0);
    auto* env = dynamic_cast<osg::TexEnv*>(model.rootSet()->getTextureAttribute(0, Attr::TEXENV));
    ASSERT_NE(nullptr, env);
    EXPECT_EQ(osg::TexEnv::MODULATE, env->getMode());
    EXPECT_EQ(nullptr, model.rootSet()->getTextureAttribute(0, Attr::TEXGEN));

    // The wrap ignores the flags: with flags 0 it still reaches every texture below.
    setNodeAppearance(model.root.get(), "", 0, 0x10, -1);
    for (osg::Texture2D* texture : {model.texture0.get(), model.texture2.get()})
    {
        EXPECT_EQ(osg::Texture::REPEAT, texture->getWrap(osg::Texture::WRAP_S));
        EXPECT_EQ(osg::Texture::REPEAT, texture->getWrap(osg::Texture::WRAP_R));
    }
}

// --- Pseudo modes ---

TEST(NodeRenderState, PseudoModesSetMaskBitsAndAttributes)
{
    StateModel model;
    model.root->setNodeMask(0xffffffffu);
    setNodeSpecialMode(model.root.get(), "", kDefaultMode, -5, false, 0);
    setNodeSpecialMode(model.root.get(), "", kDefaultMode, -13, true, 0);
    EXPECT_EQ(0x8u, model.root->getNodeMask() & 0x18u);

    struct Case
    {
        int mode;
        bool value;
        std::function<bool(const osg::StateSet&)> check;
    };
    const auto shade = [](const osg::StateSet& ss) {
        auto* s = dynamic_cast<const osg::ShadeModel*>(ss.getAttribute(Attr::SHADEMODEL));
        return s ? s->getMode() : osg::ShadeModel::Mode(-1);
    };
    const auto colorControl = [](const osg::StateSet& ss) {
        auto* m = dynamic_cast<const osg::LightModel*>(ss.getAttribute(Attr::LIGHTMODEL));
        return m ? m->getColorControl() : osg::LightModel::ColorControl(-1);
    };
    const Case cases[] = {
        {-20, true, [&](const osg::StateSet& ss) { return shade(ss) == osg::ShadeModel::FLAT; }},
        {-20, false, [&](const osg::StateSet& ss) { return shade(ss) == osg::ShadeModel::SMOOTH; }},
        {-16, true,
         [&](const osg::StateSet& ss) { return colorControl(ss) == osg::LightModel::SEPARATE_SPECULAR_COLOR; }},
        {-16, false, [&](const osg::StateSet& ss) { return colorControl(ss) == osg::LightModel::SINGLE_COLOR; }},
        {-15, true, [](const osg::StateSet& ss) { return ss.getTextureAttribute(1, Attr::POINTSPRITE) != nullptr; }},
        {-15, false, [](const osg::StateSet& ss) { return ss.getTextureAttribute(1, Attr::POINTSPRITE) == nullptr; }},
        {-26, true,
         [](const osg::StateSet& ss) {
             auto* m = dynamic_cast<const osg::Material*>(ss.getAttribute(Attr::MATERIAL));
             return m && m->getColorMode() == osg::Material::DIFFUSE;
         }},
    };
    for (const Case& c : cases)
    {
        setNodeSpecialMode(model.root.get(), "", 0, c.mode, c.value, 1);
        ASSERT_NE(nullptr, model.rootSet());
        EXPECT_TRUE(c.check(*model.rootSet())) << c.mode << " " << c.value;
    }
    // -26 off reaches the material below without adding one.
    setNodeSpecialMode(model.root.get(), "styled", kDefaultMode, -26, false, 0);
    EXPECT_EQ(osg::Material::OFF, model.material->getColorMode());
}

TEST(NodeRenderState, PseudoModeMinus24ChangesNothingAndSaysNothing)
{
    StateModel model;
    quvtest::NotifyCapture log;
    setNodeSpecialMode(model.root.get(), "", kDefaultMode, -24, true, 0);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(nullptr, model.rootSet());
    EXPECT_EQ(0xffffffffu, model.root->getNodeMask());
}

TEST(NodeRenderState, SceneModesReachTheSceneRootThroughTheSameOperations)
{
    osg::ref_ptr<QuvScene> scene = new QuvScene;
    scene->SetMode(-20, true, -1, 0);
    const osg::StateSet* ss = scene->GetSceneRoot()->getStateSet();
    ASSERT_NE(nullptr, ss);
    auto* shade = dynamic_cast<const osg::ShadeModel*>(ss->getAttribute(Attr::SHADEMODEL));
    ASSERT_NE(nullptr, shade);
    EXPECT_EQ(osg::ShadeModel::FLAT, shade->getMode());
}

} // namespace
