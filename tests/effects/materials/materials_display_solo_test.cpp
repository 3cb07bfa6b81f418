// Generated material effects, the lighting model and hardware skinning drawn
// for real through the scene composer in a 64 x 64 window: every golden
// material text compiles and links with lighting on and off, an exported
// model loads red through its material (on the main and the worker thread),
// the lighting models light a plane edge-on, and a skinned quad moves by its
// bone. The eye is at (0, 1.82, 0) looking along -z; the head light is off.

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "effects/builtin/AttributeReaders.h"
#include "effects/builtin/GeneratedEffects.h"
#include "effects/builtin/HardwareSkinningEffect.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShaderComposer.h"
#include "render/QuvScene.h"
#include "scene/QuvNode.h"
#include "scene/QuvSceneSettingsApplyCallback.h"
#include "tests/effects/builtin/LitSceneTest.h"
#include "tests/effects/materials/ExportedModel.h"
#include "tests/support/NotifyCapture.h"
#include "tests/support/TempDir.h"

#include <osg/Geometry>
#include <osg/MatrixTransform>

#include <set>
#include <string>
#include <vector>

namespace {

using quvtest::engine;
using quvtest::RGB;

// The lit plane with texture coordinates 0..1 on every set.
osg::Geode* texturedPlane()
{
    osg::Geode* geode = quvtest::litPlane();
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    osg::ref_ptr<osg::Vec2Array> coordinates = quvtest::quadCoordinates();
    for (unsigned unit = 0; unit < 8; ++unit)
        geometry->setTexCoordArray(unit, coordinates.get());
    return geode;
}

// The columns of the centre row that read red.
std::set<int> redColumns(const std::vector<RGB>& row)
{
    std::set<int> columns;
    for (int x = 0; x < static_cast<int>(row.size()); ++x)
        if (row[x][0] > 200 && row[x][1] < 50)
            columns.insert(x);
    return columns;
}

class Materials : public quvtest::LitSceneTest
{
protected:
    static unsigned compositions() { return QuvGlobalState::get().shaderComposer->compositionCount; }

    // Adds the quad and answers the red columns of the first of up to 20
    // frames that shows any, then removes it and draws until the row holds no
    // red again: on a loaded machine a node may appear, and a removed one
    // leave, a few frames late.
    std::set<int> drawnRedColumns(osg::Node* quad, const std::vector<std::pair<int, int>>& row)
    {
        const int node = add(quad);
        std::set<int> columns;
        for (int i = 0; i < 20 && columns.empty(); ++i)
            columns = redColumns(frameReading(row));
        engine().Node_Remove(node, true);
        nodes.pop_back();
        for (int i = 0; i < 20 && !redColumns(frameReading(row)).empty(); ++i)
            continue;
        return columns;
    }
};

TEST_F(Materials, GoldenTextsComposeAndLinkWithLightingOnAndOff)
{
    if (!started())
        return;
    const std::string golden = QUV_TEST_SOURCE_DIR "/effects/materials/golden/";
    for (const char* name : {"diffuse_highlight_level", "reflection_falloff", "normal_amount_0999", "normal_amount_1",
                             "blend_mix", "blend_mask"})
    {
        for (bool lighting : {true, false})
        {
            osg::ref_ptr<quvfx::EffectAttribute> effect =
                quvfx::createEffectAttribute(quvtest::readFile(golden + name + ".quvfx"));
            ASSERT_TRUE(effect) << name;
            osg::Geode* quad = texturedPlane();
            osg::StateSet* stateSet = quad->getDrawable(0)->getOrCreateStateSet();
            for (unsigned unit = 0; unit < 5; ++unit)
                stateSet->setTextureAttributeAndModes(unit, quvtest::flatTexture(osg::Vec4ub(255, 255, 255, 255)));
            stateSet->setMode(GL_LIGHTING, (lighting ? osg::StateAttribute::ON : osg::StateAttribute::OFF) |
                                               osg::StateAttribute::PROTECTED);
            effect->setOnStateSet(stateSet, osg::StateAttribute::ON);
            const int node = add(quad);
            quvtest::NotifyCapture log(osg::WARN);
            const unsigned before = compositions();
            centre();
            EXPECT_LT(before, compositions()) << name << (lighting ? " lit" : " unlit");
            EXPECT_EQ(std::vector<std::string>{}, log.lines()) << name << (lighting ? " lit" : " unlit");
            engine().Node_Remove(node, true);
            nodes.pop_back();
        }
    }
}

// The drawables with a state set under the node.
std::vector<osg::StateSet*> stateSetsOf(osg::Node* node)
{
    struct Collect : osg::NodeVisitor
    {
        Collect() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}
        void apply(osg::Drawable& drawable) override
        {
            if (drawable.getStateSet())
                found.push_back(drawable.getStateSet());
        }
        std::vector<osg::StateSet*> found;
    } collect;
    node->accept(collect);
    return collect.found;
}

std::string writeExportedModel(const quvtest::TempDir& folder)
{
    const std::string file = folder.file("exported.osgt");
    EXPECT_TRUE(quvtest::writeExportedModel(file));
    return file;
}

// Both state sets share one generated effect and one sampler uniform of unit 0.
void expectSharedMaterial(osg::Node* model)
{
    const std::vector<osg::StateSet*> stateSets = stateSetsOf(model);
    ASSERT_EQ(2u, stateSets.size());
    const auto type = static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID("default", true));
    const auto* effect = dynamic_cast<const quvfx::EffectAttribute*>(stateSets[0]->getAttribute(type));
    ASSERT_TRUE(effect);
    EXPECT_EQ("3ds Max Generated", effect->effect->getName());
    EXPECT_EQ(effect, stateSets[1]->getAttribute(type));
    osg::Uniform* sampler = stateSets[0]->getUniform("DiffuseMap");
    ASSERT_TRUE(sampler);
    EXPECT_EQ(sampler, stateSets[1]->getUniform("DiffuseMap"));
    int unit = -1;
    EXPECT_TRUE(sampler->get(unit));
    EXPECT_EQ(0, unit);
}

TEST_F(Materials, AnExportedModelLoadsWithItsMaterialEffect)
{
    if (!started())
        return;
    quvtest::TempDir folder;
    const std::string file = writeExportedModel(folder);
    quvtest::NotifyCapture log(osg::WARN);

    const int plain = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_NE(-1, plain);
    nodes.push_back(plain);
    EXPECT_TRUE(quvtest::sameColour(RGB{255, 255, 255}, centre())) << "without the effect the texture is not composed";

    const int loaded = engine().AddChild(0, -1, file.c_str(), 0x200);
    ASSERT_NE(-1, loaded);
    nodes.push_back(loaded);
    engine().Node_Remove(plain, true);
    nodes.erase(nodes.begin());
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, centre()));
    osg::Node* model = engine().Node_Get(loaded)->getModel();
    expectSharedMaterial(model);

    // Generating again changes nothing. (The attribute lists are only counted:
    // their keys hold effect types outside OpenSceneGraph's enumeration.)
    const std::vector<osg::StateSet*> stateSets = stateSetsOf(model);
    const auto type = static_cast<osg::StateAttribute::Type>(quvfx::Effect::getTypeID("default", true));
    const osg::StateAttribute* effect = stateSets[0]->getAttribute(type);
    const size_t attributes = stateSets[0]->getAttributeList().size();
    const auto uniforms = stateSets[0]->getUniformList();
    engine().Node_GenerateEffects(loaded, -1, 0x200, nullptr, -1);
    EXPECT_EQ(effect, stateSets[0]->getAttribute(type));
    EXPECT_EQ(attributes, stateSets[0]->getAttributeList().size());
    EXPECT_EQ(uniforms, stateSets[0]->getUniformList());
    engine().Node_Remove(loaded, true);
    nodes.clear();

    // The worker thread's load generates the same.
    const int async = engine().AddChild(0, -1, file.c_str(), 0x20 | 0x200);
    ASSERT_NE(-1, async);
    nodes.push_back(async);
    EXPECT_TRUE(quvtest::framesUntil(engine(), [&] { return engine().Node_GetAsyncStatus(async) == 2; }));
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, centre()));
    expectSharedMaterial(engine().Node_Get(async)->getModel());
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

TEST_F(Materials, ComposerAndGenerationThroughTheFacade)
{
    if (!started())
        return;
    quvtest::TempDir folder;
    const std::string file = writeExportedModel(folder);
    world()->removeAttribute(composer.get());
    const int sceneComposer = engine().AddEffectComposer("fx/scene_composer.quvfx");
    ASSERT_NE(-1, sceneComposer);

    const int loaded = engine().AddChild(0, -1, file.c_str(), 0x200);
    ASSERT_NE(-1, loaded);
    nodes.push_back(loaded);
    engine().Node_ApplyEffectComposer(loaded, sceneComposer, nullptr, -1);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, centre()));
    engine().Node_Remove(loaded, true);
    nodes.clear();

    const int later = engine().AddChild(0, -1, file.c_str(), 0);
    ASSERT_NE(-1, later);
    nodes.push_back(later);
    engine().Node_GenerateEffects(later, sceneComposer, 0x200, nullptr, -1);
    EXPECT_TRUE(quvtest::sameColour(quvtest::kRed, centre()));
    engine().EffectComposer_Remove(sceneComposer);
}

TEST_F(Materials, HalfLambertLightsAPlaneEdgeOn)
{
    if (!started())
        return;
    addLight(1.0f, 0.0f, 0.0f, 0.0f);
    quvtest::NotifyCapture log(osg::WARN);
    struct Case
    {
        int diffuse;
        int specular;
        int expected;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 64}, Case{1, 1, 64}})
    {
        osg::Geode* plane = quvtest::litPlane();
        osg::ref_ptr<quvfx::EffectAttribute> model =
            new quvfx::EffectAttribute(createLightingModelEffect(c.diffuse, c.specular));
        model->setOnStateSet(plane->getOrCreateStateSet(), osg::StateAttribute::ON);
        const int node = add(plane);
        const RGB seen = centre();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(c.expected, seen[channel], 3) << c.diffuse << " " << c.specular;
        engine().Node_Remove(node, true);
        nodes.pop_back();
    }

    // A model's scene-settings block asks for the same lighting model.
    LoaderUtils::SceneSettings settings;
    settings.diffuseModel = 1;
    settings.specularModel = 0;
    settings.ambientColor = osg::Vec3f(0, 0, 0);
    osg::Geode* plane = quvtest::litPlane();
    plane->addCullCallback(new QuvSceneSettingsApplyCallback(settings));
    add(plane);
    const RGB seen = centre();
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(64, seen[channel], 3);
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

// A quad at the centre, 0.8 wide, its vertices bound to one bone by texture
// coordinate sets 2 (weights) and 3 (bone numbers).
osg::Geode* boneQuad(float boneNumber)
{
    osg::Geode* geode = quvtest::flatQuad(-0.4f, quvtest::kEyeHeight - 0.4f, 0.4f, quvtest::kEyeHeight + 0.4f, -5.0f,
                                          osg::Vec4(1, 0, 0, 1));
    auto* weights = new osg::Vec4Array(6);
    auto* bones = new osg::Vec4Array(6);
    for (unsigned i = 0; i < 6; ++i)
    {
        (*weights)[i] = osg::Vec4(1, 0, 0, 0);
        (*bones)[i] = osg::Vec4(boneNumber, 0, 0, 0);
    }
    osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
    geometry->setTexCoordArray(2, weights);
    geometry->setTexCoordArray(3, bones);
    return geode;
}

TEST_F(Materials, SkinnedVerticesMoveByTheirBoneRows)
{
    if (!started())
        return;
    std::vector<std::pair<int, int>> row;
    for (int x = 0; x < 64; ++x)
        row.emplace_back(x, 32);
    quvtest::NotifyCapture log(osg::WARN);

    // Where a quad placed one unit to the right draws.
    osg::ref_ptr<osg::MatrixTransform> moved = new osg::MatrixTransform(osg::Matrix::translate(1, 0, 0));
    moved->addChild(boneQuad(0));
    const std::set<int> expected = drawnRedColumns(moved.get(), row);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(0u, expected.count(32));

    // Bone 0 the identity, bone 1 a shift by +1 in x; a bone number beyond
    // the two reads the last bone.
    const osg::Vec4 rows[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The quads stay alive to the end, so no later uniform takes the
    // address of an earlier one.
    std::vector<osg::ref_ptr<osg::Geode>> quads;
    for (float bone : {1.0f, 7.0f, 0.0f})
    {
        osg::Geode* quad = boneQuad(bone);
        quads.emplace_back(quad);
        osg::StateSet* stateSet = quad->getDrawable(0)->getOrCreateStateSet();
        osg::ref_ptr<quvfx::EffectAttribute> effect =
            quvfx::EffectCache::instance().getEffect(hardwareSkinningEffectText(2));
        ASSERT_TRUE(effect);
        effect->setOnStateSet(stateSet, osg::StateAttribute::ON);
        stateSet->addUniform(new osg::Uniform("quvfx_HardwareSkinning", true));
        auto* transforms = new osg::Uniform(osg::Uniform::FLOAT_VEC4, "quvfx_BoneTransform", 6);
        for (unsigned i = 0; i < 6; ++i)
            transforms->setElement(i, rows[i]);
        stateSet->addUniform(transforms);
        const std::set<int> seen = drawnRedColumns(quad, row);
        if (bone == 0.0f)
            EXPECT_EQ(1u, seen.count(32)) << "the identity bone leaves the quad at the centre";
        else
            EXPECT_EQ(expected, seen) << "bone " << bone;
    }
    EXPECT_EQ(std::vector<std::string>{}, log.lines());
}

} // namespace
